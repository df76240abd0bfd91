import type { ReactNode } from "react";
import type { GridShape } from "../api";
import { ChoiceCards } from "../kit";
import { formatSpacing } from "../state";
import { gridLabel, gridPointCount, gridShapeLabels } from "./gridShapes";
import { scanPresets, type ScanPreset } from "./scanPresets";

function shapeIcon(drawing: ReactNode): ReactNode {
  return (
    <svg
      aria-hidden
      width="24"
      height="24"
      viewBox="0 0 24 24"
      fill="none"
      stroke="currentColor"
      strokeWidth="1.5"
      strokeLinecap="round"
      strokeLinejoin="round"
    >
      {drawing}
    </svg>
  );
}

const sevenDots = (
  <path strokeWidth="2.25" d="M12 12h0M7 12h0M17 12h0M9.5 7.7h0M14.5 7.7h0M9.5 16.3h0M14.5 16.3h0" />
);

const shapeCards = (
  [
    {
      value: "square",
      description: "Classic NxN grid",
      icon: shapeIcon(<path d="M3 3h18v18H3ZM9 3v18M15 3v18M3 9h18M3 15h18" />),
    },
    {
      value: "hexagon",
      description: "Honeycomb coverage",
      icon: shapeIcon(
        <>
          <path d="M1.5 12 6.75 3h10.5l5.25 9-5.25 9H6.75Z" />
          {sevenDots}
        </>,
      ),
    },
    {
      value: "circle",
      description: "Round coverage area",
      icon: shapeIcon(
        <>
          <circle cx="12" cy="12" r="10" />
          {sevenDots}
        </>,
      ),
    },
  ] as const
).map((card) => ({ ...card, label: gridShapeLabels[card.value] }));

interface CardsProps<Value> {
  /** The group's accessible name. */
  label: string;
  value: Value | undefined;
  onChange(value: Value): void;
}

export function GridShapeCards(props: CardsProps<GridShape>) {
  return <ChoiceCards {...props} options={shapeCards} />;
}

/** The presets with the figures that they come to on a grid of the given shape. */
export function ScanPresetCards({
  label,
  shape,
  value,
  onChange,
}: CardsProps<ScanPreset> & { shape: GridShape }) {
  const cards = scanPresets.map(({ key, label, description, gridSize, spacingMeters }) => ({
    value: key,
    label,
    description,
    detail: `${gridLabel(gridSize, shape)} • ${formatSpacing(spacingMeters)} • ${gridPointCount(gridSize, shape)} points`,
  }));
  return (
    <ChoiceCards
      label={label}
      options={cards}
      value={value?.key}
      onChange={(key) => onChange(scanPresets.find((preset) => preset.key === key)!)}
    />
  );
}
