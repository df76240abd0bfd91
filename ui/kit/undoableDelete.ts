import { useEffect, useState } from "react";
import { toast } from "sonner";
import { errorText } from "../api";
import { createStore, useLatest, useStore } from "../state";

const undoTimeMs = 6000;

interface Operations {
  commit(id: string): Promise<unknown>;
  /** Reloads the list. The item stays hidden until then, so that it never flashes back. */
  settled(): unknown;
}

/** Deletions that are held back for a few seconds, during which a toast offers to undo them. */
class UndoableDelete {
  readonly pending = createStore<ReadonlySet<string>>(new Set());
  private readonly waiting = new Map<
    string,
    { timer: ReturnType<typeof setTimeout>; toastId: string | number }
  >();
  private isOpen = false;

  constructor(private readonly operations: { current: Operations }) {}

  readonly remove = (id: string, message: string): void => {
    if (this.pending.get().has(id)) return;
    this.pending.set(new Set(this.pending.get()).add(id));
    const undo = () => this.stopWaiting(id) && this.release(id);
    this.waiting.set(id, {
      timer: setTimeout(() => void this.commit(id), undoTimeMs),
      toastId: toast(message, { duration: undoTimeMs, action: { label: "Undo", onClick: undo } }),
    });
  };

  /** The returned function closes the list, which carries out every deletion that still waits. */
  open(): () => void {
    this.isOpen = true;
    return () => {
      this.isOpen = false;
      for (const id of [...this.waiting.keys()]) void this.commit(id);
    };
  }

  private stopWaiting(id: string): boolean {
    const waiting = this.waiting.get(id);
    if (!waiting) return false;
    clearTimeout(waiting.timer);
    toast.dismiss(waiting.toastId);
    return this.waiting.delete(id);
  }

  private release(id: string): void {
    this.pending.set(new Set([...this.pending.get()].filter((other) => other !== id)));
  }

  private async commit(id: string): Promise<void> {
    this.stopWaiting(id);
    try {
      await this.operations.current.commit(id);
    } catch (error) {
      console.error("Delete failed:", error);
      if (this.isOpen) toast.error(errorText(error, "Couldn't delete that item"));
    }
    try {
      if (this.isOpen) await this.operations.current.settled();
    } finally {
      this.release(id);
    }
  }
}

/** The page hides every item whose id is `pending`. */
export function useUndoableDelete(commit: Operations["commit"], settled: Operations["settled"]) {
  const operations = useLatest({ commit, settled });
  const [deletions] = useState(() => new UndoableDelete(operations));
  useEffect(() => deletions.open(), [deletions]);
  return { pending: useStore(deletions.pending), remove: deletions.remove };
}
