import { useState } from "react";
import type { Project } from "../../api";
import { Button, compareNames, Modal, ModalTitle, Select } from "../../kit";

interface ProjectPickerProps {
  projects: Project[];
  onPick(project: Project): void;
  onClose(): void;
}

/** Chooses the first client by name at first, since prospects are seldom followed on a schedule. */
export function ProjectPicker({ projects, onPick, onClose }: ProjectPickerProps) {
  const byName = [...projects].sort((first, second) => compareNames(first.name, second.name));
  const options = byName.map(({ id, name }) => ({ value: id, label: name }));
  const firstChoice = byName.find((project) => (project.kind ?? "client") === "client") ?? byName[0];
  const [chosenId, setChosenId] = useState(firstChoice?.id ?? "");
  const chosen = projects.find((project) => project.id === chosenId);

  return (
    <Modal labelledBy="project-picker-title" onDismiss={onClose} className="max-w-md gap-5 p-6">
      <ModalTitle id="project-picker-title">New schedule</ModalTitle>
      <Select autoFocus label="Project" options={options} value={chosenId} onChange={setChosenId} />
      <div className="flex justify-end gap-3">
        <Button variant="secondary" onClick={onClose}>
          Cancel
        </Button>
        <Button disabled={!chosen} onClick={() => chosen && onPick(chosen)}>
          Continue
        </Button>
      </div>
    </Modal>
  );
}
