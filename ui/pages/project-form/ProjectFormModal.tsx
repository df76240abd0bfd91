import { useRef } from "react";
import { confirmDiscard, Modal, ModalHeader } from "../../kit";
import { ProjectForm, type ProjectFormProps } from "./ProjectForm";

interface ProjectFormModalProps extends ProjectFormProps {
  title: string;
  subtitle: string;
}

export function ProjectFormModal({ title, subtitle, ...form }: ProjectFormModalProps) {
  const isDirty = useRef(false);

  async function dismiss() {
    if (!isDirty.current || (await confirmDiscard("What you entered in this form will be lost.")))
      form.onClose();
  }

  return (
    <Modal labelledBy="project-form-title" className="!max-h-[90vh] max-w-3xl" onDismiss={dismiss}>
      <ModalHeader id="project-form-title" title={title} subtitle={subtitle} onClose={form.onClose} />
      <ProjectForm {...form} onDirty={() => (isDirty.current = true)} />
    </Modal>
  );
}
