import clsx from "clsx";
import { Search, X } from "lucide-react";
import { useRef } from "react";
import { IconButton } from "./Button";
import { Input } from "./Input";
import { useSearchShortcut } from "./shortcuts";

interface SearchFieldProps {
  value: string;
  onChange(value: string): void;
  label: string;
  placeholder: string;
  /** Sets the width; by default that of a page header's field. */
  className?: string;
}

/** A page's search field, which "/" and Ctrl or Cmd+K put the cursor in. */
export function SearchField({
  value,
  onChange,
  label,
  placeholder,
  className = "w-80 max-w-[42vw]",
}: SearchFieldProps) {
  const field = useRef<HTMLInputElement>(null);
  const focus = () => {
    field.current?.focus();
    field.current?.select();
  };
  useSearchShortcut(focus);

  return (
    <div className={clsx("relative", className)}>
      <Search
        aria-hidden
        size={16}
        className="pointer-events-none absolute left-3.5 top-1/2 -translate-y-1/2 text-gray-500"
      />
      <Input
        ref={field}
        aria-label={label}
        placeholder={placeholder}
        value={value}
        onChange={({ target }) => onChange(target.value)}
        className="h-10 !px-10"
      />
      {value && (
        <IconButton
          label="Clear search"
          icon={X}
          className="absolute right-1 top-1"
          onClick={() => {
            onChange("");
            focus();
          }}
        />
      )}
    </div>
  );
}
