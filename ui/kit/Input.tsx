import clsx from "clsx";
import { ChevronDown } from "lucide-react";
import { useId, type ComponentProps, type ReactNode } from "react";

const fieldShape =
  "w-full rounded-xl border bg-dark-950 px-4 py-3 text-sm text-gray-100 transition-colors placeholder:text-gray-500 focus:outline-none focus:ring-1 focus:ring-offset-0 disabled:cursor-not-allowed disabled:opacity-50";
const invalidFieldClass = `${fieldShape} border-rank-bad focus:ring-rank-bad/20`;

const fieldClass = `${fieldShape} border-dark-700 focus:border-korva-500 focus:ring-korva-500`;
export const helpClass = "text-xs text-gray-400";
export const labelClass = "text-sm font-medium text-gray-400";

interface FieldProps {
  label?: string;
  /** Follows the label in a quieter colour: a unit or a remark. */
  labelNote?: string;
  error?: string | null;
}

function idOf({ id, label }: { id?: string; label?: string }): string | undefined {
  return id ?? label?.toLowerCase().replace(/\s+/g, "-");
}

function Field({
  id,
  errorId,
  label,
  labelNote,
  error,
  children,
}: FieldProps & { id?: string; errorId?: string; children: ReactNode }) {
  return (
    <div className="flex w-full min-w-0 flex-col gap-2">
      {label && (
        <label htmlFor={id} className={labelClass}>
          {label} {labelNote && <span className="text-xs font-normal">{labelNote}</span>}
        </label>
      )}
      {children}
      {error && (
        <p id={errorId} role="alert" className="text-sm font-medium text-rank-bad">
          {error}
        </p>
      )}
    </div>
  );
}

export type InputProps = FieldProps & ComponentProps<"input">;

export function Input({ label, labelNote, error, className, ...rest }: InputProps) {
  const id = idOf({ id: rest.id, label });
  const errorId = useId();
  return (
    <Field {...{ id, errorId, label, labelNote, error }}>
      <input
        aria-invalid={error ? true : undefined}
        aria-describedby={error ? errorId : undefined}
        {...rest}
        id={id}
        className={clsx(error || rest["aria-invalid"] ? invalidFieldClass : fieldClass, className)}
      />
    </Field>
  );
}

export interface Option<Value> {
  value: Value;
  label: string;
  /** Shown while it is the value, but not offered in a drop-down. */
  hidden?: boolean;
}

/** The options of a table from value to label, in the table's order. */
export function optionsOf<Value extends string>(labels: Record<Value, string>): Option<Value>[] {
  return (Object.keys(labels) as Value[]).map((value) => ({ value, label: labels[value] }));
}

interface SelectProps<Value>
  extends Omit<FieldProps, "error">, Omit<ComponentProps<"select">, "value" | "onChange"> {
  options: readonly Option<Value>[];
  value: Value;
  onChange(value: NoInfer<Value>): void;
}

/** A drop-down that hands back the chosen option's own value, be it a text or a number. */
export function Select<Value extends string | number>({
  options,
  value,
  onChange,
  label,
  labelNote,
  className,
  ...rest
}: SelectProps<Value>) {
  const id = idOf({ id: rest.id, label });
  return (
    <Field {...{ id, label, labelNote }}>
      <div className="relative">
        <select
          {...rest}
          id={id}
          value={value}
          onChange={(event) => {
            const chosen = options[event.target.selectedIndex];
            if (chosen) onChange(chosen.value);
          }}
          className={clsx(fieldClass, "cursor-pointer appearance-none truncate pr-9", className)}
        >
          {options.map((option) => (
            <option key={option.value} value={option.value} hidden={option.hidden}>
              {option.label}
            </option>
          ))}
        </select>
        <ChevronDown
          aria-hidden
          size={16}
          className="pointer-events-none absolute right-3 top-1/2 -translate-y-1/2 text-gray-500"
        />
      </div>
    </Field>
  );
}
