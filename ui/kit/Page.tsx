import clsx from "clsx";
import { ChevronLeft } from "lucide-react";
import type { ReactNode } from "react";
import { Link } from "react-router";
import { linkClass } from "./Button";

interface PageHeaderProps {
  title: ReactNode;
  subtitle?: ReactNode;
  actions?: ReactNode;
  back?: { to: string; label: string };
}

/** A line that is cut to the header's width shows the whole of itself on hover. */
const wholeText = (text: ReactNode) => (typeof text === "string" ? text : undefined);

/**
 * Each line of the header keeps to one line, so that the page under it keeps its room: a line that is too long
 * is cut, and shows the whole of itself on hover. The left side takes the room that the actions leave.
 */
export function PageHeader({ title, subtitle, actions, back }: PageHeaderProps) {
  return (
    <header className="sticky top-0 z-20 flex shrink-0 items-center justify-between gap-6 border-b border-dark-800 bg-dark-950/80 px-8 py-5 backdrop-blur-md">
      <div className="min-w-0 flex-1">
        {back && (
          <Link
            to={back.to}
            className={clsx(
              linkClass,
              "-ml-1 mb-1 flex w-fit max-w-[calc(100%+0.25rem)] items-center gap-0.5 font-display",
            )}
          >
            <ChevronLeft aria-hidden size={16} className="shrink-0" />
            <span className="truncate" title={back.label}>
              {back.label}
            </span>
          </Link>
        )}
        <h1
          className="truncate font-display text-2xl font-bold tracking-tight text-white"
          title={wholeText(title)}
        >
          {title}
        </h1>
        {subtitle && (
          <p className="mt-0.5 truncate font-mono text-sm text-gray-400" title={wholeText(subtitle)}>
            {subtitle}
          </p>
        )}
      </div>
      {actions && <div className="flex shrink-0 items-center gap-3">{actions}</div>}
      <div className="absolute inset-x-0 -bottom-px h-px bg-gradient-to-r from-transparent via-korva-500/20 to-transparent" />
    </header>
  );
}

/** The scrolling area under a page's header. `className` styles the centred column and sets its width. */
export function PageBody({ className = "max-w-5xl", children }: { className?: string; children: ReactNode }) {
  return (
    <div className="relative min-h-0 flex-1 bg-dark-950">
      <div className="pointer-events-none absolute inset-0 bg-grid-pattern bg-grid opacity-5" />
      <div className="relative h-full overflow-y-auto [scrollbar-gutter:stable]">
        <div className={clsx("mx-auto box-content px-8 py-6", className)}>{children}</div>
      </div>
    </div>
  );
}
