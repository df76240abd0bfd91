import { useEffect } from "react";
import { useKeyShortcut } from "../kit";
import { UiScaleStore } from "../state";

function scaleAction({ key, ctrlKey, metaKey, altKey, shiftKey }: KeyboardEvent): (() => void) | null {
  if (!(ctrlKey || metaKey) || altKey) return null;
  if (key === "=" || key === "+") return () => UiScaleStore.step(1);
  if (key === "-" || key === "_") return () => UiScaleStore.step(-1);
  if (key === "0" && !shiftKey) return () => UiScaleStore.set(1);
  return null;
}

/** Restores the remembered interface scale and binds the keys that change it. */
export function useInterfaceScale(): void {
  useEffect(() => UiScaleStore.restore(), []);
  useKeyShortcut(
    (event) => scaleAction(event) !== null,
    (event) => scaleAction(event)?.(),
    { whileTyping: true },
  );
}
