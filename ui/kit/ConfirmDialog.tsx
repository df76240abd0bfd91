import { useEffect } from "react";
import { createStore, useStore } from "../state";
import { Button } from "./Button";
import { Modal, ModalTitle } from "./Modal";

export interface ConfirmOptions {
  title: string;
  message?: string;
  confirmLabel?: string;
  cancelLabel?: string;
  danger?: boolean;
}

interface Request extends ConfirmOptions {
  number: number;
  resolve(confirmed: boolean): void;
}

const shown = createStore<Request | null>(null);
let requestCount = 0;
let hostMounted = false;

function settle(confirmed: boolean): void {
  shown.get()?.resolve(confirmed);
  shown.set(null);
}

/** Asks the user. A question that is still open when the next one comes counts as declined. */
export function confirm(options: ConfirmOptions): Promise<boolean> {
  if (!hostMounted)
    return Promise.resolve(window.confirm([options.title, options.message].filter(Boolean).join("\n\n")));
  settle(false);
  return new Promise((resolve) => shown.set({ ...options, number: ++requestCount, resolve }));
}

/** Shows the questions of `confirm`. The frame mounts it once. */
export function ConfirmDialog() {
  const request = useStore(shown);
  useEffect(() => {
    hostMounted = true;
    return () => {
      hostMounted = false;
      settle(false);
    };
  }, []);
  if (!request) return null;

  const { title, message, confirmLabel = "Confirm", cancelLabel = "Cancel", danger } = request;
  return (
    <Modal
      key={request.number}
      role="alertdialog"
      level="confirmation"
      labelledBy="confirm-dialog-title"
      describedBy={message && "confirm-dialog-message"}
      onDismiss={() => settle(false)}
      className="max-w-md p-6"
    >
      <ModalTitle id="confirm-dialog-title">{title}</ModalTitle>
      {message && (
        <p id="confirm-dialog-message" className="mt-2 whitespace-pre-line break-words text-sm text-gray-400">
          {message}
        </p>
      )}
      <div className="mt-6 flex justify-end gap-3">
        <Button variant="secondary" autoFocus={danger} onClick={() => settle(false)}>
          {cancelLabel}
        </Button>
        <Button variant={danger ? "danger" : "primary"} autoFocus={!danger} onClick={() => settle(true)}>
          {confirmLabel}
        </Button>
      </div>
    </Modal>
  );
}

/** Asks before a form with unsaved input is closed. */
export function confirmDiscard(message: string): Promise<boolean> {
  return confirm({
    title: "Discard your changes?",
    message,
    confirmLabel: "Discard",
    cancelLabel: "Keep editing",
    danger: true,
  });
}
