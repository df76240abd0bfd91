import clsx from "clsx";
import type { ComponentProps } from "react";
import { Button, helpClass, Input, labelClass, Segmented, Select } from "../../kit";
import { weekdayName, weekdayOrder } from "../../state";
import type { DraftProps } from "./scheduleDraft";
import { frequencyLabel } from "./scheduleText";

const listBoxClass = "rounded-xl border border-dark-700 bg-dark-950 p-3";

const frequencies = (["weekly", "biweekly", "monthly"] as const).map((value) => ({
  value,
  label: frequencyLabel(value),
}));

// Every month has these days.
const daysOfMonth = Array.from({ length: 28 }, (_, index) => ({
  value: index + 1,
  label: String(index + 1),
}));

const keywordModes = [
  { value: "all", label: "All keywords" },
  { value: "selected", label: "Specific keywords" },
] as const;

const scanTypes = [
  { value: "default", label: "Default" },
  { value: "native", label: "Local" },
  { value: "dataforseo", label: "API" },
] as const;

const scanTypeHints = {
  default: "Uses the provider configured in Settings.",
  native: undefined,
  dataforseo: "Runs via the DataForSEO API instead of a local browser scan.",
};

const apiModes = [
  { value: "default", label: "Default" },
  { value: "live", label: "Live (fastest, ~10 s per scan)" },
  { value: "priority", label: "Priority (~1 min)" },
  { value: "standard", label: "Standard (cheapest)" },
] as const;

function Choice<Value extends string>({
  hint,
  ...choice
}: ComponentProps<typeof Segmented<Value>> & { hint?: string }) {
  return (
    <div className="flex flex-col gap-2">
      <span className={labelClass}>{choice.label}</span>
      <Segmented {...choice} />
      {hint && <p className={helpClass}>{hint}</p>}
    </div>
  );
}

export function TimingFields({ draft, edit }: DraftProps) {
  const { frequency, dayOfWeek, dayOfMonth } = draft;
  const weekdays = weekdayOrder().map((day) => ({ value: day, label: weekdayName(day) }));
  // An assistant may have stored a later day, which the list must not pass off as the 1st.
  const monthDays =
    dayOfMonth > daysOfMonth.length
      ? [...daysOfMonth, { value: dayOfMonth, label: String(dayOfMonth), hidden: true }]
      : daysOfMonth;

  return (
    <>
      <Choice
        label="Frequency"
        options={frequencies}
        value={frequency}
        onChange={(frequency) => edit({ frequency })}
        hint={frequency === "weekly" ? "Recommended" : undefined}
      />
      <div className="grid grid-cols-2 gap-x-4 gap-y-2">
        {frequency === "monthly" ? (
          <Select
            label="Day of Month"
            options={monthDays}
            value={dayOfMonth}
            onChange={(dayOfMonth) => edit({ dayOfMonth })}
          />
        ) : (
          <Select
            label="Day of Week"
            options={weekdays}
            value={dayOfWeek}
            onChange={(dayOfWeek) => edit({ dayOfWeek })}
          />
        )}
        <Input
          label="Time of Day"
          type="time"
          className="h-[46px]"
          value={draft.timeOfDay}
          onChange={({ target }) => edit({ timeOfDay: target.value })}
        />
        {frequency === "biweekly" && <p className={helpClass}>Runs every other {weekdayName(dayOfWeek)}.</p>}
      </div>
    </>
  );
}

type KeywordProps = DraftProps & { keywords: string[] };

function KeywordList({ keywords }: { keywords: string[] }) {
  if (keywords.length === 0) return null;
  return (
    <div className={listBoxClass}>
      <h3 className={helpClass}>Keywords ({keywords.length})</h3>
      <ul className="mt-2 flex max-h-28 flex-wrap gap-1.5 overflow-y-auto">
        {keywords.map((keyword) => (
          <li key={keyword} className="truncate rounded-md bg-dark-800 px-2 py-1 text-xs text-gray-300">
            {keyword}
          </li>
        ))}
      </ul>
    </div>
  );
}

function KeywordPicker({ draft: { selectedKeywords: selected }, edit, keywords }: KeywordProps) {
  if (keywords.length === 0)
    return (
      <p className="text-sm text-amber-400">
        This project has no keywords. Add keywords to the project first.
      </p>
    );

  const select = (selectedKeywords: string[]) => edit({ selectedKeywords });
  return (
    <div className={listBoxClass}>
      <div className="flex items-center">
        <div className="flex-1">
          <h3 className="text-sm font-medium text-gray-200">Select keywords</h3>
          <p className={helpClass}>
            {selected.length} of {keywords.length} selected
          </p>
        </div>
        <Button variant="ghost" size="sm" onClick={() => select(keywords)}>
          All
        </Button>
        <Button variant="ghost" size="sm" onClick={() => select([])}>
          None
        </Button>
      </div>
      <div className="-mx-1.5 mt-2 max-h-40 overflow-y-auto">
        {keywords.map((keyword) => (
          <label
            key={keyword}
            className={clsx(
              "flex cursor-pointer items-center gap-2.5 rounded-lg p-1.5 text-sm hover:bg-dark-800",
              selected.includes(keyword) ? "text-korva-400" : "text-gray-300",
            )}
          >
            <input
              type="checkbox"
              className="h-4 w-4 shrink-0"
              checked={selected.includes(keyword)}
              onChange={({ target }) =>
                select(
                  target.checked ? [...selected, keyword] : selected.filter((other) => other !== keyword),
                )
              }
            />
            <span className="truncate">{keyword}</span>
          </label>
        ))}
      </div>
    </div>
  );
}

export function KeywordFields(props: KeywordProps) {
  const { draft, edit } = props;
  return (
    <div className="flex flex-col gap-2">
      <Choice
        label="Keywords"
        options={keywordModes}
        value={draft.keywordMode}
        onChange={(keywordMode) => edit({ keywordMode })}
      />
      {draft.keywordMode === "all" ? <KeywordList keywords={props.keywords} /> : <KeywordPicker {...props} />}
    </div>
  );
}

export function ProviderFields({ draft, edit }: DraftProps) {
  return (
    <>
      <Choice
        label="Scan Type"
        options={scanTypes}
        value={draft.scanType}
        onChange={(scanType) => edit({ scanType })}
        hint={scanTypeHints[draft.scanType]}
      />
      {draft.scanType === "dataforseo" && (
        <div className="flex flex-col gap-2">
          <Select
            label="API Mode"
            options={apiModes}
            value={draft.apiMode}
            onChange={(apiMode) => edit({ apiMode })}
          />
          <p className={helpClass}>Live is fastest; Standard is cheapest and slowest.</p>
        </div>
      )}
    </>
  );
}
