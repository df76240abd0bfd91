import { Suspense, useEffect, useRef, useState, type ComponentProps, type FormEvent } from "react";
import { refusalReason, thrownMessage, type ProjectKind } from "../../api";
import { Button, helpClass, Input, labelClass, onDemand, Select, useBusy, type Option } from "../../kit";
import { isOnEarth } from "../../map/geometry";
import { useSettings } from "../useSettings";
import { GridFields } from "./GridFields";
import { KeywordChips } from "./KeywordChips";
import { AddressField, CoordinateInput, ImportPanel } from "./locationFields";
import {
  firstUnmetRequirement,
  hasLocation,
  valuesOf,
  type MarkedField,
  type ProjectDraft,
  type ProjectValues,
} from "./projectValues";
import { useLocationLookups } from "./useLocationLookups";

const GridPreview = onDemand(async () => (await import("../../map/GridPreview")).GridPreview);

const kinds: Option<ProjectKind>[] = [
  { value: "client", label: "Client" },
  { value: "prospect", label: "Prospect" },
];

interface FormError {
  text: string;
  field?: MarkedField;
  /** Why the back end refused. */
  reason?: string;
}

function ErrorBox({ error }: { error: FormError }) {
  const box = useRef<HTMLDivElement>(null);
  useEffect(() => void box.current?.scrollIntoView({ behavior: "smooth", block: "center" }), [error]);
  return (
    <div
      ref={box}
      role="alert"
      className="rounded-xl border border-rank-bad/30 bg-rank-bad/10 px-4 py-3 text-sm"
    >
      <p className="font-medium text-rank-bad">{error.text}</p>
      {error.reason && <p className="text-red-300">{error.reason}</p>}
    </div>
  );
}

function KeywordsField(chips: Omit<ComponentProps<typeof KeywordChips>, "id" | "placeholder">) {
  return (
    <div className="flex flex-col gap-2">
      <label htmlFor="project-keywords" className={labelClass}>
        Keywords *
      </label>
      <KeywordChips
        id="project-keywords"
        placeholder="plumber, emergency plumber, plumber near me"
        {...chips}
      />
      <p className={helpClass}>
        Press Enter or type a comma to add a keyword. Paste a list (one per line or comma-separated) to add
        several at once.
      </p>
    </div>
  );
}

interface PreviewFieldProps {
  draft: ProjectDraft;
  values: ProjectValues;
  mapTheme: ComponentProps<typeof GridPreview>["mapTheme"];
}

function PreviewField({ draft, values, mapTheme }: PreviewFieldProps) {
  return (
    <div className="space-y-2">
      <p className={labelClass}>Grid Preview</p>
      {isOnEarth(draft) && hasLocation(draft) ? (
        <Suspense>
          <GridPreview
            latitude={values.latitude}
            longitude={values.longitude}
            gridSize={values.grid_size}
            gridSpacingMeters={values.grid_spacing_meters}
            gridShape={values.grid_shape}
            mapTheme={mapTheme}
          />
        </Suspense>
      ) : (
        <p className="rounded-xl border border-dashed border-dark-600 p-6 text-center text-sm text-gray-400">
          Set the business location above to see the scan points on a map.
        </p>
      )}
    </div>
  );
}

export interface ProjectFormProps {
  initial: ProjectDraft;
  saveLabel: string;
  /** The form shows a rejection and keeps the input. */
  onSave(values: ProjectValues): Promise<void>;
  onClose(): void;
}

export function ProjectForm({
  initial,
  saveLabel,
  onSave,
  onClose,
  onDirty,
}: ProjectFormProps & { onDirty(): void }) {
  const settings = useSettings();
  const [draft, setDraft] = useState(initial);
  const [error, setError] = useState<FormError | null>(null);
  const [saving, runSave] = useBusy();
  const values = valuesOf(draft, settings);

  function edit(change: (draft: ProjectDraft) => ProjectDraft) {
    setDraft(change);
    onDirty();
  }
  const set = (change: Partial<ProjectDraft>) => edit((held) => ({ ...held, ...change }));
  const lookups = useLocationLookups(draft.address, edit);
  const isMarked = (field: MarkedField) =>
    error?.field === field && firstUnmetRequirement(draft)?.field === field;

  function submit(event: FormEvent) {
    event.preventDefault();
    const unmet = firstUnmetRequirement(draft);
    if (unmet) return setError({ text: unmet.text, field: unmet.field });
    setError(null);
    runSave(() => onSave(values)).catch((failure) => {
      setError({ text: thrownMessage(failure, "Failed to save project"), reason: refusalReason(failure) });
    });
  }

  return (
    <form noValidate onSubmit={submit} onInput={onDirty} className="flex min-h-0 flex-col">
      <div className="space-y-5 overflow-y-auto p-6">
        {error && <ErrorBox error={error} />}
        <ImportPanel {...lookups} />
        <div className="grid grid-cols-2 gap-4">
          <Input
            label="Project Name *"
            placeholder="Client ABC - Main Location"
            aria-invalid={isMarked("name")}
            value={draft.name}
            onChange={({ target }) => set({ name: target.value })}
          />
          <Input
            label="Business Name *"
            placeholder="Exact business name on Google Maps"
            aria-invalid={isMarked("business_name")}
            value={draft.business_name}
            onChange={({ target }) => set({ business_name: target.value })}
          />
        </div>
        <div className="grid grid-cols-2 items-end gap-4">
          <Select label="Type" options={kinds} value={draft.kind} onChange={(kind) => set({ kind })} />
          <p className={`${helpClass} pb-2`}>
            Prospects are businesses you scan to pitch. They're listed on their own tab. Switch to Client when
            they sign.
          </p>
        </div>
        <AddressField
          address={draft.address}
          hasLocation={hasLocation(draft)}
          lookups={lookups}
          onChange={(address) => set({ address })}
        />
        <div className="grid grid-cols-2 gap-4">
          <CoordinateInput
            label="Latitude *"
            placeholder="40.7128"
            aria-invalid={isMarked("coordinates")}
            degrees={draft.latitude}
            onChange={(latitude) => set({ latitude })}
          />
          <CoordinateInput
            label="Longitude *"
            placeholder="-74.0060"
            aria-invalid={isMarked("coordinates")}
            degrees={draft.longitude}
            onChange={(longitude) => set({ longitude })}
          />
        </div>
        <KeywordsField
          isInvalid={isMarked("keywords")}
          keywords={draft.keywords}
          onChange={(keywords) => set({ keywords })}
        />
        <GridFields grid={values} onChange={set} />
        <PreviewField draft={draft} values={values} mapTheme={settings?.map_theme} />
      </div>
      <footer className="flex shrink-0 justify-end gap-3 border-t border-dark-700 px-6 py-4">
        <Button variant="secondary" disabled={saving} onClick={onClose}>
          Cancel
        </Button>
        <Button type="submit" isLoading={saving}>
          {saveLabel}
        </Button>
      </footer>
    </form>
  );
}
