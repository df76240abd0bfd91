import clsx from "clsx";
import type { LucideIcon } from "lucide-react";
import type { ComponentProps } from "react";
import { Spinner } from "./Spinner";

const variants = {
  primary:
    "bg-korva-500 font-bold text-dark-950 shadow-glow-sm enabled:hover:bg-korva-400 enabled:hover:shadow-glow-md",
  secondary:
    "bg-dark-800 font-medium text-gray-200 border border-dark-700 enabled:hover:border-dark-600 enabled:hover:bg-dark-700",
  ghost: "font-medium text-gray-400 enabled:hover:bg-dark-800 enabled:hover:text-white",
  danger:
    "border border-rank-bad/30 bg-rank-bad/10 font-semibold text-rank-bad enabled:hover:border-rank-bad/50 enabled:hover:bg-rank-bad/20",
};

/**
 * Every variant looks the same while it cannot be pressed: grey, as a secondary button at half opacity, so that
 * a disabled primary action is not taken for one that waits to be pressed.
 */
const disabledLook =
  "disabled:cursor-not-allowed disabled:border-dark-700 disabled:bg-dark-800 disabled:text-gray-200 disabled:opacity-50 disabled:shadow-none";

const sizes = { sm: "px-3 py-1.5 text-sm", md: "px-5 py-2.5 text-sm", lg: "px-8 py-3.5 text-base" };

interface ButtonProps extends ComponentProps<"button"> {
  variant?: keyof typeof variants;
  size?: keyof typeof sizes;
  isLoading?: boolean;
}

export function Button({
  variant = "primary",
  size = "md",
  isLoading,
  disabled,
  className,
  children,
  ...rest
}: ButtonProps) {
  return (
    <button
      type="button"
      disabled={disabled || isLoading}
      className={clsx(
        "inline-flex shrink-0 items-center justify-center gap-2 whitespace-nowrap rounded-xl transition-all duration-300",
        "enabled:hover:scale-[1.02] enabled:active:scale-[0.97]",
        variants[variant],
        disabledLook,
        sizes[size],
        className,
      )}
      {...rest}
    >
      {isLoading ? (
        <>
          <Spinner /> Loading...
        </>
      ) : (
        children
      )}
    </button>
  );
}

interface IconButtonProps extends ComponentProps<"button"> {
  /** The tooltip and the accessible name. */
  label: string;
  icon: LucideIcon;
  danger?: boolean;
}

export function IconButton({ label, icon: Icon, danger, className, ...rest }: IconButtonProps) {
  return (
    <button
      type="button"
      title={label}
      aria-label={label}
      className={clsx(
        "shrink-0 rounded-lg p-2 text-gray-400 transition-colors disabled:cursor-not-allowed disabled:opacity-50",
        danger
          ? "enabled:hover:bg-rank-bad/10 enabled:hover:text-rank-bad"
          : "enabled:hover:bg-dark-700 enabled:hover:text-white",
        className,
      )}
      {...rest}
    >
      <Icon size={16} aria-hidden />
    </button>
  );
}

/** The look of a link, for anchors and for buttons that read as text. */
export const linkClass = "rounded text-sm font-medium text-korva-500 transition-colors hover:text-korva-300";
