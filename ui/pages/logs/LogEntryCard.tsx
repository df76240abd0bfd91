import clsx from "clsx";
import { ChevronDown, Copy } from "lucide-react";
import { Fragment } from "react";
import type { LogEntry } from "../../api";
import { Button, copyText } from "../../kit";
import { formatDateTime, missingValue } from "../../state";
import { detailRows, logEntryText } from "./logEntry";
import { severities } from "./severities";

const copyFailure = { log: "Failed to copy log entry:", toast: "Couldn't copy the log entry" };

interface LogEntryCardProps {
  entry: LogEntry;
  open: boolean;
  onToggle(): void;
}

export function LogEntryCard({ entry, open, onToggle }: LogEntryCardProps) {
  const severity = severities[entry.severity];
  const details = detailRows(entry);
  const time = formatDateTime(entry.timestamp, { year: false, seconds: true });

  return (
    <li
      className={clsx(
        "rounded-xl border bg-dark-900 transition-colors hover:border-dark-600",
        open ? "border-dark-600" : "border-dark-800",
      )}
    >
      <button
        type="button"
        aria-expanded={open}
        onClick={onToggle}
        className="flex w-full items-center gap-3 rounded-xl px-4 py-2.5 text-left"
      >
        <span
          role="img"
          aria-label={severity.label}
          className={clsx("flex h-8 w-8 shrink-0 items-center justify-center rounded-lg", severity.colors)}
        >
          {severity.icon}
        </span>
        <span className="min-w-0 flex-1">
          <span className="block break-words text-sm text-gray-100">{entry.description}</span>
          <span className="mt-1 flex items-center gap-2 text-gray-400">
            <span className="rounded border border-dark-700 bg-dark-800 px-1.5 text-[10px] font-bold uppercase leading-4 tracking-wider">
              {entry.category}
            </span>
            <span className="font-mono text-xs">{time === missingValue ? entry.timestamp : time}</span>
          </span>
        </span>
        {details && (
          <ChevronDown
            aria-hidden
            size={16}
            className={clsx("shrink-0 text-gray-500 transition-transform", open && "rotate-180")}
          />
        )}
      </button>
      {open && (
        <div className="flex flex-col items-start gap-3 pb-4 pl-[3.75rem] pr-4 pt-1">
          <Button
            variant="secondary"
            size="sm"
            onClick={() => copyText(logEntryText(entry), "Log entry copied", copyFailure)}
          >
            <Copy aria-hidden size={14} /> Copy entry
          </Button>
          {details && (
            <dl className="grid w-full grid-cols-[auto_1fr] gap-x-4 gap-y-1 rounded-lg bg-dark-950 p-3 font-code text-xs">
              {details.map(([key, text]) => (
                <Fragment key={key}>
                  <dt className="text-gray-400">{key}:</dt>
                  <dd className="min-w-0 break-words text-gray-200">{text}</dd>
                </Fragment>
              ))}
            </dl>
          )}
        </div>
      )}
    </li>
  );
}
