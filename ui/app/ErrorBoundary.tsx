import { Component, useState, type ErrorInfo, type ReactNode } from "react";
import { Button, linkClass } from "../kit";

function RecoveryPanel({ error }: { error: Error }) {
  const [detailsShown, setDetailsShown] = useState(false);
  return (
    <div role="alert" className="flex min-h-[300px] flex-1 items-center justify-center p-8">
      <div className="w-full max-w-md rounded-2xl border border-dark-700 bg-dark-900 p-8 text-center shadow-panel">
        <div className="mx-auto mb-5 h-1 w-12 rounded-full bg-gradient-to-r from-korva-500 to-korva-300" />
        <h1 className="font-display text-xl font-bold text-white">Something went wrong</h1>
        <p className="mt-2 text-sm text-gray-400">
          This page hit an unexpected error. Your data is safe — reload to continue.
        </p>
        <div className="mt-6 flex items-center justify-center gap-5">
          <Button onClick={() => location.reload()}>Reload</Button>
          <a href="/" className={linkClass}>
            Go to Projects
          </a>
        </div>
        <button
          type="button"
          className="mt-6 rounded text-xs text-gray-400 hover:text-white"
          onClick={() => setDetailsShown(!detailsShown)}
        >
          {detailsShown ? "Hide error details" : "Show error details"}
        </button>
        {detailsShown && (
          <pre className="mt-3 max-h-48 overflow-auto rounded-lg bg-dark-950 p-3 text-left font-code text-xs text-gray-400">
            {[error.message, error.stack].filter(Boolean).join("\n\n")}
          </pre>
        )}
      </div>
    </div>
  );
}

interface Props {
  resetKeys: unknown[];
  children: ReactNode;
}

interface State {
  error: Error | null;
  resetKeys: unknown[];
}

/** Keeps an error in one page from taking the frame with it. A change of the reset keys tries the child again. */
export class ErrorBoundary extends Component<Props, State> {
  override state: State = { error: null, resetKeys: this.props.resetKeys };

  static getDerivedStateFromError(thrown: unknown): Partial<State> {
    return { error: thrown instanceof Error ? thrown : new Error(String(thrown)) };
  }

  static getDerivedStateFromProps({ resetKeys }: Props, state: State): State | null {
    return resetKeys.some((key, index) => key !== state.resetKeys[index]) ? { error: null, resetKeys } : null;
  }

  override componentDidCatch(error: unknown, { componentStack }: ErrorInfo): void {
    console.error("[ErrorBoundary]", error, componentStack);
  }

  override render(): ReactNode {
    return this.state.error ? <RecoveryPanel error={this.state.error} /> : this.props.children;
  }
}
