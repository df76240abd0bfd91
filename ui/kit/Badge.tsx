import clsx from "clsx";
import type { ComponentProps } from "react";

const variants = {
  default: "border-dark-700 bg-dark-800 text-gray-300",
  success: "border-korva-500/20 bg-korva-500/10 text-korva-400 shadow-glow-sm",
  warning: "border-amber-500/20 bg-amber-500/10 text-amber-500",
  danger: "border-rank-bad/20 bg-rank-bad/10 text-rank-bad",
  info: "border-accent-blue/20 bg-accent-blue/10 text-accent-blue",
};

const sizes = { sm: "px-2.5 py-1", md: "px-3 py-1.5" };

interface BadgeProps extends ComponentProps<"span"> {
  variant?: keyof typeof variants;
  size?: keyof typeof sizes;
}

export function Badge({ variant = "default", size = "md", className, ...rest }: BadgeProps) {
  return (
    <span
      className={clsx(
        "inline-flex shrink-0 items-center gap-2 whitespace-nowrap rounded-full border text-sm font-semibold leading-4",
        variants[variant],
        sizes[size],
        className,
      )}
      {...rest}
    />
  );
}

/** A dot in the current text colour, with a ring that keeps spreading from it while `pulsing`. */
export function StatusDot({ pulsing, className }: { pulsing?: boolean; className?: string }) {
  return (
    <span aria-hidden className={clsx("relative flex h-2 w-2 shrink-0 rounded-full bg-current", className)}>
      {pulsing && (
        <span className="absolute -inset-1 overflow-hidden">
          <span className="absolute inset-1 animate-ping rounded-full bg-current opacity-75" />
        </span>
      )}
    </span>
  );
}
