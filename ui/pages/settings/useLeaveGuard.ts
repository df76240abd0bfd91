import { useEffect } from "react";
import { useLocation, useNavigate } from "react-router";
import { confirm } from "../../kit";
import { useUnsavedWork } from "../../state";

const question = {
  title: "Discard unsaved settings changes?",
  message: "The changes you made on this page have not been saved.",
  confirmLabel: "Discard",
  cancelLabel: "Stay",
  danger: true,
};

/** The in-app address that a plain click on a link leads to. */
function clickedAddress(event: MouseEvent): string | null {
  if (event.button !== 0 || event.shiftKey || event.ctrlKey || event.altKey || event.metaKey) return null;
  const address = event.target instanceof Element ? event.target.closest("a")?.getAttribute("href") : null;
  return address?.startsWith("/") && !address.startsWith("//") ? address : null;
}

/** Asks before a link or a reload takes the user away from unsaved changes. */
export function useLeaveGuard(unsaved: boolean): void {
  const navigate = useNavigate();
  const { pathname } = useLocation();
  useUnsavedWork(unsaved);

  useEffect(() => {
    if (!unsaved) return;
    let asking = false;

    async function onClick(event: MouseEvent) {
      const address = clickedAddress(event);
      if (address === null || address === pathname) return;
      event.preventDefault();
      event.stopPropagation();
      if (asking) return;
      asking = true;
      if (await confirm(question)) await navigate(address);
      asking = false;
    }

    function onUnload(event: BeforeUnloadEvent) {
      event.preventDefault();
      // Chromium before 119 asks only when this is set.
      event.returnValue = true;
    }

    document.addEventListener("click", onClick, true);
    window.addEventListener("beforeunload", onUnload);
    return () => {
      document.removeEventListener("click", onClick, true);
      window.removeEventListener("beforeunload", onUnload);
    };
  }, [unsaved, navigate, pathname]);
}
