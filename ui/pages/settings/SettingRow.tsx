import clsx from "clsx";
import { useId, type ReactNode } from "react";
import { Card, CardTitle, Select, Toggle, type Option } from "../../kit";

export const hintClass = "text-xs leading-relaxed text-gray-400";
export const warningBoxClass =
  "rounded-lg border border-amber-500/20 bg-amber-500/10 px-3 py-2 text-xs text-amber-300";

interface SettingsSectionProps {
  title: string;
  description?: ReactNode;
  children: ReactNode;
}

export function SettingsSection({ title, description, children }: SettingsSectionProps) {
  return (
    <Card variant="flat" className="px-6 pb-2 pt-5">
      <CardTitle>{title}</CardTitle>
      {description && <div className="mt-1.5 text-sm text-gray-400">{description}</div>}
      <div className="mt-1 divide-y divide-dark-700">{children}</div>
    </Card>
  );
}

interface SettingRowProps {
  label?: string;
  /** Follows the label in grey, such as a unit. */
  note?: string;
  hint?: string;
  /** The id of the control that the label belongs to. */
  controlId?: string;
  /** Shown in place of the hint. */
  error?: string | false;
  variant?: "inline" | "stacked";
  align?: "stretch" | "end";
  below?: ReactNode;
  children: ReactNode;
}

export function SettingRow({
  label,
  note,
  hint,
  controlId,
  error,
  variant = "inline",
  align = "stretch",
  below,
  children,
}: SettingRowProps) {
  return (
    <div className="flex flex-col gap-3 py-4">
      <div
        className={clsx(
          "grid grid-cols-1 gap-x-8 gap-y-3",
          variant === "inline" && "items-center md:grid-cols-[1fr_15rem]",
        )}
      >
        {(label || hint) && (
          <div>
            <label htmlFor={controlId} className="block text-sm font-medium text-gray-100">
              {label} {note && <span className="font-normal text-gray-400">{note}</span>}
            </label>
            {hint && !error && <p className={clsx(hintClass, "mt-0.5")}>{hint}</p>}
          </div>
        )}
        <div className={clsx("flex flex-col gap-3", align === "end" && "md:items-end")}>
          {children}
          {error && (
            <p role="alert" className="-mt-1 text-xs font-medium text-rank-bad">
              {error}
            </p>
          )}
        </div>
      </div>
      {below}
    </div>
  );
}

type RowText = Pick<SettingRowProps, "hint" | "below"> & { label: string };

interface ControlProps<Value> {
  value: Value;
  onChange(value: NoInfer<Value>): void;
  disabled?: boolean;
}

export function SelectRow<Value extends string | number>({
  label,
  hint,
  below,
  ...select
}: RowText & ControlProps<Value> & { options: readonly Option<Value>[] }) {
  const id = useId();
  return (
    <SettingRow {...{ label, hint, below }} controlId={id}>
      <Select id={id} {...select} />
    </SettingRow>
  );
}

/** `name` is the switch's accessible name, where it differs from the label. */
export function ToggleRow({
  label,
  hint,
  below,
  name = label,
  value,
  ...toggle
}: RowText & ControlProps<boolean> & { name?: string }) {
  const id = useId();
  return (
    <SettingRow {...{ label, hint, below }} controlId={id} align="end">
      <Toggle id={id} label={name} checked={value} {...toggle} />
    </SettingRow>
  );
}
