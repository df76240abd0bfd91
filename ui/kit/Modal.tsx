import clsx from "clsx";
import { X } from "lucide-react";
import { useEffect, useRef, useState, type ReactNode, type RefObject } from "react";
import { createPortal } from "react-dom";
import { useUnsavedWork } from "../state";
import { IconButton } from "./Button";
import { useEscapeLayer } from "./escapeLayers";

const controlSelector =
  ':is(a[href], button, input, select, textarea, summary, [tabindex="0"]):not(:disabled)';
const levels = { form: "z-50", window: "z-[100]", confirmation: "z-[110]" };

/** Moves the focus into a dialog, unless one of its controls took it, and gives it back when the dialog goes. */
function useDialogFocus(panel: RefObject<HTMLElement | null>): void {
  const [opener] = useState(() => document.activeElement);
  useEffect(() => {
    const dialog = panel.current;
    if (!dialog?.contains(document.activeElement)) dialog?.focus();
    return () => {
      if (document.activeElement === document.body && opener instanceof HTMLElement) opener.focus();
    };
  }, [opener, panel]);
}

interface ModalProps {
  /** Runs on Escape and on a click on the backdrop. Without it the dialog can only be answered. */
  onDismiss?(): void;
  labelledBy: string;
  describedBy?: string;
  role?: "dialog" | "alertdialog";
  level?: keyof typeof levels;
  /** Styles the panel, a column no higher than the window, and sets its width. */
  className?: string;
  children: ReactNode;
}

/** A dialog over the whole window, open for as long as it is rendered. */
export function Modal({
  onDismiss,
  labelledBy,
  describedBy,
  role = "dialog",
  level = "form",
  className = "max-w-md",
  children,
}: ModalProps) {
  const panel = useRef<HTMLDivElement>(null);
  const pressedOnBackdrop = useRef(false);
  useEscapeLayer(() => onDismiss?.());
  useDialogFocus(panel);
  useUnsavedWork(true);

  // Tab runs round inside the dialog: a stop on either side sends the focus to the other end.
  const tabStop = (goesTo: 0 | -1) => (
    <span
      tabIndex={0}
      onFocus={() =>
        [...(panel.current?.querySelectorAll<HTMLElement>(controlSelector) ?? [])].at(goesTo)?.focus()
      }
    />
  );

  return createPortal(
    <div
      className={clsx(
        "fixed inset-0 flex items-center justify-center bg-dark-950/80 p-4 backdrop-blur-sm",
        levels[level],
      )}
      onMouseDown={(event) => {
        pressedOnBackdrop.current = event.target === event.currentTarget;
        // The backdrop must not take the focus out of the dialog.
        if (pressedOnBackdrop.current) event.preventDefault();
      }}
      onMouseUp={(event) => {
        if (event.target !== event.currentTarget) pressedOnBackdrop.current = false;
      }}
      onClick={(event) => {
        if (event.target === event.currentTarget && pressedOnBackdrop.current) onDismiss?.();
      }}
    >
      {tabStop(-1)}
      <div
        ref={panel}
        role={role}
        aria-modal="true"
        aria-labelledby={labelledBy}
        aria-describedby={describedBy}
        tabIndex={-1}
        className={clsx(
          "flex max-h-full w-full flex-col rounded-2xl border border-dark-700 bg-dark-900 shadow-2xl outline-none ring-1 ring-white/5 ring-offset-0",
          className,
        )}
      >
        {children}
      </div>
      {tabStop(0)}
    </div>,
    document.body,
  );
}

export function ModalTitle({ id, children }: { id: string; children: ReactNode }) {
  return (
    <h2 id={id} className="font-display text-lg font-semibold text-white">
      {children}
    </h2>
  );
}

interface ModalHeaderProps {
  id: string;
  title: string;
  subtitle?: string;
  onClose(): void;
}

export function ModalHeader({ id, title, subtitle, onClose }: ModalHeaderProps) {
  return (
    <div className="flex shrink-0 items-start justify-between gap-4 border-b border-dark-700 px-6 py-4">
      <div className="min-w-0">
        <ModalTitle id={id}>{title}</ModalTitle>
        {subtitle && <p className="truncate text-sm text-gray-400">{subtitle}</p>}
      </div>
      <IconButton label="Close" icon={X} className="-mr-2" onClick={onClose} />
    </div>
  );
}
