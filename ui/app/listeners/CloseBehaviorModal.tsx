import { useState } from "react";
import { toast } from "sonner";
import { invoke } from "../../api";
import { Button, Modal, ModalTitle, useBusy } from "../../kit";
import { useEvent } from "../../state";

const actions = {
  tray: { command: "hide_to_tray", failure: "Failed to minimize to tray" },
  quit: { command: "quit_app", failure: "Failed to quit" },
} as const;

function CloseQuestion({ onAnswered }: { onAnswered(): void }) {
  const [remember, setRemember] = useState(false);
  const [busy, run] = useBusy();

  const choose = (action: keyof typeof actions) =>
    run(async () => {
      if (remember)
        await invoke("set_close_action", { action }).catch((error) =>
          console.error("Failed to persist close action:", error),
        );
      try {
        await invoke(actions[action].command);
        onAnswered();
      } catch (error) {
        console.error("Close action failed:", error);
        toast.error(actions[action].failure);
      }
    });

  return (
    <Modal level="window" labelledBy="close-dialog-title" className="max-w-md p-6">
      <ModalTitle id="close-dialog-title">Close Korvalune</ModalTitle>
      <p className="mt-2 text-sm text-gray-400">
        Keep Korvalune running in the background (scans, schedules, and the MCP server stay active) or quit
        completely?
      </p>
      <div className="mt-6 flex flex-col gap-3">
        <Button autoFocus disabled={busy} onClick={() => choose("tray")}>
          Minimize to Tray
        </Button>
        <Button variant="secondary" disabled={busy} onClick={() => choose("quit")}>
          Quit Korvalune
        </Button>
      </div>
      <label className="mt-5 flex cursor-pointer items-center gap-2.5 text-sm text-gray-400">
        <input
          type="checkbox"
          className="h-4 w-4"
          checked={remember}
          disabled={busy}
          onChange={({ target }) => setRemember(target.checked)}
        />
        Remember my choice (change later in Settings)
      </label>
    </Modal>
  );
}

/** Asks what closing the window should do, when the settings leave that open. */
export function CloseBehaviorModal() {
  const [open, setOpen] = useState(false);
  useEvent("close-requested", () => setOpen(true));
  return open && <CloseQuestion onAnswered={() => setOpen(false)} />;
}
