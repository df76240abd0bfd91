import clsx from "clsx";
import { Activity } from "lucide-react";
import { useEffect, useState } from "react";
import { ignoreFailure, invoke, type DailyScanInfo } from "../../api";
import { StatusDot } from "../../kit";
import { useInterval, useScanSelection, useWindowFocus } from "../../state";

const refreshMs = 60_000;

const looks = {
  green: { card: "border-korva-500/10 bg-korva-500/5 text-gray-400", dot: "text-emerald-400" },
  yellow: { card: "border-amber-500/20 bg-amber-500/10 text-amber-300", dot: "text-amber-400" },
  red: { card: "border-red-500/30 bg-red-500/10 text-red-300", dot: "text-red-500" },
};

function useDailyScanInfo(): DailyScanInfo | null {
  const [info, setInfo] = useState<DailyScanInfo | null>(null);
  const refresh = () => void invoke("get_daily_scan_info").then(setInfo, ignoreFailure);

  // A scan is counted when it begins to run, which its first progress tells of.
  const { activeScanId, progressScanId } = useScanSelection(({ activeScanId, progress }) => ({
    activeScanId,
    progressScanId: progress?.scan_id,
  }));
  useEffect(refresh, [activeScanId, progressScanId]);
  useInterval(refresh, refreshMs);
  useWindowFocus(refresh);
  return info;
}

export function DailyScanCounter() {
  const info = useDailyScanInfo();
  if (!info) return null;

  const { today_count: count, soft_limit: limit, health } = info;
  return (
    <div
      title={`Local browser scans today (DataForSEO API scans don't count). Korvalune auto-reduces concurrency to 1 after ${limit} scans/day to protect your IP from Google Maps blocking. Resets at midnight.`}
      className={clsx("flex items-center gap-2.5 rounded-xl border px-3 py-2 text-xs", looks[health].card)}
    >
      <Activity aria-hidden size={14} />
      <div className="flex-1">
        <p>
          Local Scans: {health === "green" ? <b className="text-gray-200">{count}</b> : `${count} / ${limit}`}
        </p>
        {info.guardrail_active && <p className="opacity-80">Concurrency auto-reduced</p>}
      </div>
      <StatusDot pulsing={health === "red"} className={looks[health].dot} />
    </div>
  );
}
