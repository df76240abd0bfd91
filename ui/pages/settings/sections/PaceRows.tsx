import { useId, useState, type ReactNode } from "react";
import { Input } from "../../../kit";
import { hintClass, SettingRow, warningBoxClass } from "../SettingRow";
import { defaultDelays } from "../settingsRules";
import type { SettingsDraft } from "../useSettingsDraft";

const concurrencyHint =
  "Grid points scanned in parallel within a batch. Higher = faster scans, slightly higher blocking risk. Default 1 = safest. After 40 scans in a day, concurrency auto-reduces to 1 to protect your IP from blocking (resets at midnight).";

const riskWarnings: Record<number, string> = {
  2: "Moderate-risk mode. Delays auto-increase to reduce temporary blocks.",
  3: "High-risk mode. Delays were auto-raised for safety. Expect more CAPTCHA/throttling risk.",
};

interface WholeNumberRowProps {
  label: string;
  note: string;
  min: number;
  max: number;
  value: number;
  /** What an empty, zero or unreadable text stands for. */
  fallback: number;
  onChange(value: number): void;
  onLeave?(): void;
  below?: ReactNode;
}

/** Shows the typed text until the field is left, so that a half-typed number is not corrected under the cursor. */
function WholeNumberRow({
  label,
  note,
  below,
  min,
  max,
  value,
  fallback,
  onChange,
  onLeave,
}: WholeNumberRowProps) {
  const id = useId();
  const [typed, setTyped] = useState<string | null>(null);
  return (
    <SettingRow {...{ label, note, below }} controlId={id}>
      <Input
        id={id}
        type="number"
        min={min}
        max={max}
        value={typed ?? value}
        onChange={({ target }) => {
          setTyped(target.value);
          onChange(Number.parseInt(target.value, 10) || fallback);
        }}
        onBlur={() => {
          setTyped(null);
          onLeave?.();
        }}
      />
    </SettingRow>
  );
}

/** How fast a browser scan searches. */
export function PaceRows({ draft: { settings, edit, normalize } }: { draft: SettingsDraft }) {
  const warning = riskWarnings[settings.concurrency];
  return (
    <>
      <WholeNumberRow
        label="Min Delay"
        note="(ms)"
        min={1000}
        max={10000}
        fallback={2000}
        value={settings.min_delay_ms}
        onChange={(min_delay_ms) => edit({ min_delay_ms })}
        onLeave={normalize}
      />
      <WholeNumberRow
        label="Max Delay"
        note="(ms)"
        min={1000}
        max={15000}
        fallback={5000}
        value={settings.max_delay_ms}
        onChange={(max_delay_ms) => edit({ max_delay_ms })}
        onLeave={normalize}
      />
      <WholeNumberRow
        label="Concurrency"
        note="(parallel scans)"
        min={1}
        max={3}
        fallback={1}
        value={settings.concurrency}
        onChange={(concurrency) => {
          edit({ concurrency, ...defaultDelays(concurrency) });
          normalize();
        }}
        below={
          <>
            <p className={hintClass}>{concurrencyHint}</p>
            <p className={warning ? warningBoxClass : hintClass}>
              {warning ?? "Safest mode for avoiding IP bans."}
            </p>
          </>
        }
      />
    </>
  );
}
