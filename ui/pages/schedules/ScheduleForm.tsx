import { useEffect, useRef, useState } from "react";
import { toast } from "sonner";
import { invoke, type Schedule } from "../../api";
import { Button, confirm, confirmDiscard, Modal, ModalHeader, Toggle, useBusy } from "../../kit";
import { draftOf, scheduleOf, type ScheduleDraft } from "./scheduleDraft";
import { KeywordFields, ProviderFields, TimingFields } from "./scheduleFields";

const deleteQuestion = {
  title: "Delete this schedule?",
  message: "This action cannot be undone.",
  confirmLabel: "Delete schedule",
  danger: true,
};

interface ScheduleFormProps {
  projectId: string;
  projectName?: string;
  keywords?: string[];
  /** The schedule to edit; without one the form creates one. */
  existing?: Schedule | null;
  onClose(): void;
  /** Runs after a save or a deletion, even one that ends after the form has been closed. */
  onSaved(): void;
}

export function ScheduleForm({
  projectId,
  projectName,
  keywords = [],
  existing,
  onClose,
  onSaved,
}: ScheduleFormProps) {
  const [initial] = useState(() => draftOf(existing, keywords));
  const [draft, setDraft] = useState(initial);
  const [saving, run] = useBusy();
  const edit = (change: Partial<ScheduleDraft>) => setDraft({ ...draft, ...change });

  // A save that outlasts this form must not close the one that the user has opened since.
  const isOpen = useRef(true);
  useEffect(() => {
    isOpen.current = true;
    return () => void (isOpen.current = false);
  }, []);

  const commit = (command: () => Promise<unknown>, success: string, failure: string) =>
    run(async () => {
      try {
        await command();
      } catch (error) {
        console.error(`${failure}:`, error);
        return toast.error(failure);
      }
      toast.success(success);
      onSaved();
      if (isOpen.current) onClose();
    });

  async function save() {
    if (draft.keywordMode === "selected" && draft.selectedKeywords.length === 0) {
      return toast.error("Select at least one keyword, or choose a different keyword mode.");
    }
    const schedule = scheduleOf(draft, projectId, existing);
    await commit(
      () => invoke(existing ? "update_schedule" : "create_schedule", { schedule }),
      existing ? "Schedule updated" : "Schedule created",
      "Failed to save schedule",
    );
  }

  async function remove(scheduleId: string) {
    if (await confirm(deleteQuestion))
      await commit(
        () => invoke("delete_schedule", { scheduleId }),
        "Schedule removed",
        "Failed to delete schedule",
      );
  }

  async function dismiss() {
    if (saving) return;
    if (
      JSON.stringify(draft) === JSON.stringify(initial) ||
      (await confirmDiscard("Your edits to this schedule have not been saved."))
    )
      onClose();
  }

  return (
    <Modal labelledBy="schedule-form-title" onDismiss={dismiss}>
      <ModalHeader
        id="schedule-form-title"
        title={existing ? "Edit Schedule" : "New Schedule"}
        subtitle={projectName ? `Project: ${projectName}` : "Set recurring scan automation"}
        onClose={onClose}
      />
      <div className="flex flex-col gap-4 overflow-y-auto px-6 py-4">
        <TimingFields draft={draft} edit={edit} />
        <KeywordFields draft={draft} edit={edit} keywords={keywords} />
        <ProviderFields draft={draft} edit={edit} />
        {existing && (
          <div className="flex items-center justify-between">
            <div>
              <p className="text-sm font-medium text-gray-200">Enabled</p>
              <p className="text-xs text-gray-400">Pause or resume this schedule</p>
            </div>
            <Toggle label="Enabled" checked={draft.enabled} onChange={(enabled) => edit({ enabled })} />
          </div>
        )}
      </div>
      <div className="flex items-center justify-end gap-2 border-t border-dark-700 px-6 py-4">
        {existing && (
          <Button
            variant="danger"
            size="sm"
            className="mr-auto"
            disabled={saving}
            onClick={() => remove(existing.id)}
          >
            Delete Schedule
          </Button>
        )}
        <Button variant="ghost" onClick={onClose}>
          Cancel
        </Button>
        <Button disabled={saving} onClick={save}>
          {saving ? "Saving..." : existing ? "Save Changes" : "Create Schedule"}
        </Button>
      </div>
    </Modal>
  );
}
