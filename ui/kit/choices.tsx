import clsx from "clsx";
import type { ReactNode } from "react";
import type { Option } from "./Input";

interface ChoiceProps<Value, Choice> {
  /** The group's accessible name. */
  label: string;
  options: readonly Choice[];
  /** Null when none is chosen. */
  value: Value | null | undefined;
  onChange(value: NoInfer<Value>): void;
}

/** A row of buttons of which one is chosen. */
export function Segmented<Value extends string>({
  label,
  options,
  value,
  onChange,
}: ChoiceProps<Value, Option<Value>>) {
  return (
    <div
      role="group"
      aria-label={label}
      className="flex gap-1 rounded-xl border border-dark-700 bg-dark-950 p-1"
    >
      {options.map((option) => (
        <button
          key={option.value}
          type="button"
          aria-pressed={option.value === value}
          onClick={() => onChange(option.value)}
          className={clsx(
            "flex-1 whitespace-nowrap rounded-lg px-3 py-1.5 text-sm font-semibold transition-colors",
            option.value === value
              ? "bg-korva-500 text-dark-950"
              : "text-gray-400 hover:bg-dark-800 hover:text-white",
          )}
        >
          {option.label}
        </button>
      ))}
    </div>
  );
}

export function choiceCardClass(chosen: boolean): string {
  return clsx(
    "rounded-xl border p-3.5 text-left transition-colors",
    chosen
      ? "border-korva-500/60 bg-korva-500/10 text-korva-400"
      : "border-dark-700 bg-dark-950 text-gray-200 hover:border-dark-600 hover:bg-dark-800",
  );
}

export interface ChoiceCard<Value> extends Option<Value> {
  description: string;
  icon?: ReactNode;
  /** Figures on the label's line. */
  aside?: string;
  /** Figures under the description. */
  detail?: string;
}

/** Cards side by side of which one is chosen. */
export function ChoiceCards<Value extends string>({
  label,
  options,
  value,
  onChange,
}: ChoiceProps<Value, ChoiceCard<Value>>) {
  return (
    <div role="group" aria-label={label} className="grid auto-cols-fr grid-flow-col gap-3">
      {options.map((option) => (
        <button
          key={option.value}
          type="button"
          aria-pressed={option.value === value}
          onClick={() => onChange(option.value)}
          className={clsx(choiceCardClass(option.value === value), "flex flex-col gap-1")}
        >
          <span className="flex w-full flex-wrap items-center gap-x-2 text-sm font-semibold">
            {option.icon}
            {option.label}
            {option.aside && (
              <span className="ml-auto font-mono text-xs font-normal text-gray-300">{option.aside}</span>
            )}
          </span>
          <span className="text-xs text-gray-400">{option.description}</span>
          {option.detail && <span className="font-mono text-xs text-gray-400">{option.detail}</span>}
        </button>
      ))}
    </div>
  );
}
