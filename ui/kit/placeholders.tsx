import { CircleAlert, type LucideIcon } from "lucide-react";
import type { ReactNode } from "react";
import { Button } from "./Button";

const centred = "flex flex-col items-center gap-2 px-6 py-16 text-center";
const iconTile = "mb-2 flex h-14 w-14 items-center justify-center rounded-2xl border";

interface EmptyStateProps {
  icon?: LucideIcon;
  title: string;
  children?: ReactNode;
}

/** Stands in for a list that has nothing to show. */
export function EmptyState({ icon: Icon, title, children }: EmptyStateProps) {
  return (
    <div className={centred}>
      {Icon && (
        <div className={`${iconTile} border-dark-700 bg-dark-800 text-gray-400`}>
          <Icon aria-hidden size={26} />
        </div>
      )}
      <h2 className="font-display text-lg font-semibold text-white">{title}</h2>
      <div className="flex max-w-md flex-col items-center gap-3 text-sm text-gray-400">{children}</div>
    </div>
  );
}

interface LoadErrorProps {
  title: string;
  message: string;
  onRetry(): void;
}

/** Stands in for something that failed to load. */
export function LoadError({ title, message, onRetry }: LoadErrorProps) {
  return (
    <div role="alert" className={centred}>
      <div className={`${iconTile} border-rank-bad/20 bg-rank-bad/10 text-rank-bad`}>
        <CircleAlert aria-hidden size={26} />
      </div>
      <h2 className="font-display text-lg font-semibold text-rank-bad">{title}</h2>
      <p className="max-w-md text-sm text-gray-400">{message}</p>
      <Button variant="secondary" className="mt-3" onClick={() => onRetry()}>
        Retry
      </Button>
    </div>
  );
}
