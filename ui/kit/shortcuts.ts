import { useEffect } from "react";
import { useLatest } from "../state";

function isTypingTarget(target: EventTarget | null): boolean {
  return (
    target instanceof HTMLElement && (target.matches("input, textarea, select") || target.isContentEditable)
  );
}

function isModalOpen(): boolean {
  return document.querySelector('[aria-modal="true"]') !== null;
}

export function commandKey(event: KeyboardEvent, letter: string): boolean {
  return (
    (event.ctrlKey || event.metaKey) && !event.altKey && !event.shiftKey && event.key.toLowerCase() === letter
  );
}

export function plainKey(event: KeyboardEvent, key: string): boolean {
  return !event.ctrlKey && !event.metaKey && !event.altKey && event.key === key;
}

/** Binds a key anywhere in the document while the component is shown and no dialog is open. */
export function useKeyShortcut(
  test: (event: KeyboardEvent) => boolean,
  action: (event: KeyboardEvent) => void,
  { whileTyping = false, enabled = true } = {},
): void {
  const binding = useLatest({ test, action });
  useEffect(() => {
    if (!enabled) return;
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.defaultPrevented || event.isComposing || isModalOpen()) return;
      if (!whileTyping && isTypingTarget(event.target)) return;
      if (!binding.current.test(event)) return;
      event.preventDefault();
      binding.current.action(event);
    };
    document.addEventListener("keydown", onKeyDown);
    return () => document.removeEventListener("keydown", onKeyDown);
  }, [binding, enabled, whileTyping]);
}

export function useSearchShortcut(action: () => void): void {
  useKeyShortcut((event) => plainKey(event, "/"), action);
  useKeyShortcut((event) => commandKey(event, "k"), action, { whileTyping: true });
}
