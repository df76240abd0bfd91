import { Pencil } from "lucide-react";
import { useState } from "react";
import { toast } from "sonner";
import { invoke, refusalReason, thrownMessage, type Project } from "../../api";
import { Button } from "../../kit";
import { ProjectFormModal } from "./ProjectFormModal";
import { draftOf, type ProjectValues } from "./projectValues";

export function EditProjectButton({ project, onSaved }: { project: Project; onSaved(): void }) {
  const [isOpen, setOpen] = useState(false);

  async function save(values: ProjectValues) {
    try {
      await invoke("update_project", { project: { ...project, ...values } });
      onSaved();
      setOpen(false);
    } catch (error) {
      console.error("Failed to update project:", error);
      toast.error(thrownMessage(error, "Failed to update project"), { description: refusalReason(error) });
    }
  }

  return (
    <>
      <Button variant="secondary" onClick={() => setOpen(true)}>
        <Pencil aria-hidden size={16} /> Edit Project
      </Button>
      {isOpen && (
        <ProjectFormModal
          title="Edit Project"
          subtitle="Update project configuration"
          saveLabel="Save Changes"
          initial={draftOf(project)}
          onSave={save}
          onClose={() => setOpen(false)}
        />
      )}
    </>
  );
}
