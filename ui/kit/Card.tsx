import clsx from "clsx";
import type { ComponentProps, ReactNode } from "react";

const variants = {
  elevated: "border-dark-700/50 bg-dark-800 shadow-surface",
  flat: "border-dark-800 bg-dark-900",
  bordered: "border-dark-700",
};

interface CardProps extends ComponentProps<"div"> {
  variant?: keyof typeof variants;
  hover?: boolean;
}

export function Card({ variant = "elevated", hover, className, ...rest }: CardProps) {
  return (
    <div
      className={clsx(
        "rounded-2xl border transition-all duration-300",
        variants[variant],
        hover && "cursor-pointer hover:border-korva-500/30 hover:shadow-glow-sm",
        className,
      )}
      {...rest}
    />
  );
}

/** A card's heading behind its accent bar. */
export function CardTitle({ children }: { children: ReactNode }) {
  return (
    <h2 className="flex items-center gap-3 font-display text-lg font-bold text-white">
      <span className="h-5 w-1 rounded-full bg-korva-500 shadow-glow-sm" />
      {children}
    </h2>
  );
}
