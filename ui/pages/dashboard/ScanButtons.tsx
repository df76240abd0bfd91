import { Play } from "lucide-react";
import { useEffect, useRef, useState, type KeyboardEvent } from "react";
import { Button, useEscapeLayer } from "../../kit";
import { queueIsBusyHint } from "./history/KeywordHistoryTable";
import type { ScanStarter } from "./useScanStarter";

interface ScanButtonsProps {
  keywords: string[];
  starter: ScanStarter;
}

function moveFocusByArrows({ key, currentTarget }: KeyboardEvent<HTMLElement>): boolean {
  if (key !== "ArrowDown" && key !== "ArrowUp") return false;
  const items = [...currentTarget.querySelectorAll("button")];
  const position = items.findIndex((item) => item === document.activeElement);
  items.at((position + (key === "ArrowDown" ? 1 : -1)) % items.length)?.focus();
  return true;
}

function KeywordMenu({ keywords, starter }: ScanButtonsProps) {
  const [isOpen, setOpen] = useState(false);
  const area = useRef<HTMLDivElement>(null);
  const opener = useRef<HTMLButtonElement>(null);

  useEscapeLayer(() => {
    setOpen(false);
    opener.current?.focus();
  }, isOpen);
  useEffect(() => {
    const closeFromOutside = ({ target }: Event) => {
      if (!area.current?.contains(target as Node)) setOpen(false);
    };
    const listening = new AbortController();
    document.addEventListener("mousedown", closeFromOutside, listening);
    document.addEventListener("focusin", closeFromOutside, listening);
    return () => listening.abort();
  }, []);

  return (
    <div ref={area} className="relative">
      <Button
        ref={opener}
        variant="secondary"
        aria-haspopup="menu"
        aria-expanded={isOpen}
        disabled={!starter.canScan || keywords.length === 0}
        onClick={() => setOpen(!isOpen)}
      >
        Scan one keyword ▾
      </Button>
      {isOpen && (
        <div
          role="menu"
          className="absolute left-0 top-full z-30 mt-2 max-h-80 w-72 overflow-y-auto rounded-xl border border-dark-600 bg-dark-800 p-1 shadow-panel"
          onKeyDown={(event) => moveFocusByArrows(event) && event.preventDefault()}
        >
          {keywords.map((keyword, index) => (
            <button
              key={keyword}
              type="button"
              role="menuitem"
              title={keyword}
              autoFocus={index === 0}
              className="block w-full truncate rounded-lg px-3 py-2 text-left text-sm text-gray-200 !ring-offset-0 hover:bg-dark-700"
              onClick={() => {
                setOpen(false);
                starter.scanKeyword(keyword);
              }}
            >
              {keyword}
            </button>
          ))}
        </div>
      )}
    </div>
  );
}

export function ScanButtons({ keywords, starter }: ScanButtonsProps) {
  const distinct = [...new Set(keywords)];
  const only = distinct.length === 1 ? distinct[0] : undefined;
  const { canScan } = starter;
  return (
    <div className="flex gap-3" title={canScan ? undefined : queueIsBusyHint}>
      {distinct.length > 1 && (
        <Button disabled={!canScan} onClick={starter.scanAll}>
          <Play aria-hidden size={14} fill="currentColor" /> Scan all keywords ({distinct.length})
        </Button>
      )}
      {only === undefined ? (
        <KeywordMenu keywords={distinct} starter={starter} />
      ) : (
        <Button disabled={!canScan} onClick={() => starter.scanKeyword(only)}>
          <Play aria-hidden size={14} fill="currentColor" />
          <span className="max-w-sm truncate">Scan "{only}"</span>
        </Button>
      )}
    </div>
  );
}
