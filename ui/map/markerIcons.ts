import { divIcon, type DivIcon, type Map as LeafletMap } from "leaflet";
import { absentColor, cappedRankLabel, notFoundRank, rankColor } from "./rankColors";

/** The tracked business's rank, another business's rank, or a point at which that other one is not listed. */
export type MarkerKind = "target" | "competitor" | "absent";

/** The least that still holds a legible "20+". A wider framing gives way before markers shrink below it. */
export const smallestMarkerSize = 28;

const margin = 9;
const defaultShadow =
  "radial-gradient(circle, rgba(17,24,39,0.34) 0%, rgba(17,24,39,0.28) 54%, rgba(17,24,39,0) 72%)";

/**
 * How much larger than on screen the markers of a map drawn for print are. Its picture is a few inches wide on
 * the sheet, where a rank must still be 7 pt.
 */
export const printedMarkerScale = 1.3;

export function markerSizeForSpacing(spacingMeters?: number | null, scale = 1): number {
  const spacing = spacingMeters ?? 0;
  return (spacing >= 1000 ? 56 : spacing >= 500 ? 50 : 42) * scale;
}

/**
 * On screen a label is never smaller than can be read at a glance, however far its marker had to shrink; in
 * print each label takes as much as "20+" allows.
 */
function labelSize(size: number, isPrinted: boolean): number {
  if (isPrinted) return Math.round(size * 0.42);
  return size >= 52 ? 17 : size >= 44 ? 15 : 13;
}

/** Below this size a capped rank's digits keep their size and its plus sign and spacing give way. */
const compactLabelSize = 34;

/** What a marker writes, as HTML: a rank's digits and signs, never a name. */
function labelHtml(label: string, size: number, isPrinted: boolean): string {
  if (isPrinted || size >= compactLabelSize || !label.endsWith("+")) return label;
  return `${label.slice(0, -1)}<span style="font-size:0.7em">+</span>`;
}

/** Between neighbouring markers that had to shrink. */
const markerSeparation = 2;
/** Where nothing larger fits, markers shrink this far rather than cover each other. */
const leastMarkerSize = 16;

/**
 * How large markers can be at each zoom without covering their neighbours: round markers need their centres a
 * width apart, and square ones a width apart along one axis at least. Distances on the map double with each zoom
 * step, so they are measured once.
 */
export function markerRooms(
  map: LeafletMap,
  positions: [number, number][],
  isRound: boolean,
): (zoom: number) => number {
  const pixels = positions.map((position) => map.project(position, 0));
  let nearest = Infinity;
  pixels.forEach((one, index) => {
    for (const other of pixels.slice(index + 1)) {
      const [across, down] = [Math.abs(one.x - other.x), Math.abs(one.y - other.y)];
      nearest = Math.min(nearest, isRound ? Math.hypot(across, down) : Math.max(across, down));
    }
  });
  return (zoom) => Math.floor(nearest * 2 ** zoom) - markerSeparation;
}

export function markerRoomAt(map: LeafletMap, positions: [number, number][], isRound: boolean, zoom: number) {
  return markerRooms(map, positions, isRound)(zoom);
}

/** The size for the spacing, or less where that leaves too little room. */
export function markerSizeIn(room: number, spacingMeters: number | undefined, scale = 1): number {
  return Math.max(leastMarkerSize, Math.min(markerSizeForSpacing(spacingMeters, scale), room));
}

/** Styled inline only: an exported picture copies the inside of a marker without any style sheet. */
function square(left: number, top: number, size: number, style: string, content = ""): string {
  const box = `position:absolute;box-sizing:border-box;left:${left}px;top:${top}px;width:${size}px;height:${size}px`;
  return `<div style="${box};${style}">${content}</div>`;
}

function centeredIcon(size: number, [across, down]: [number, number], layers: string[]): DivIcon {
  return divIcon({
    className: "grid-cell",
    html: `<div style="position:relative;width:${size}px;height:${size}px;cursor:pointer">${layers.join("")}</div>`,
    iconSize: [size, size],
    iconAnchor: [size / 2 - across, size / 2 - down],
    tooltipAnchor: [across, down],
  });
}

/** What a marker says: its rank, capped at the search depth, or a dash where the shown business is not listed. */
export function markerLabel(rank: number | null, kind: MarkerKind, cap: number): string {
  return kind === "absent" ? "–" : cappedRankLabel(rank, cap);
}

/** A bold figure of the label's font is at most this many ems wide, and the line's box this many ems tall. */
const [figureWidth, lineHeight] = [0.64, 1.28];

/** How far a marker's label reaches from the marker's centre, across and down, in pixels. */
export function labelReach(label: string, size: number, isPrinted = false): [number, number] {
  const fontSize = labelSize(size, isPrinted);
  return [(label.length * figureWidth * fontSize) / 2, (lineHeight * fontSize) / 2];
}

export function gridMarkerIcon(
  rank: number | null,
  size: number,
  isCenter: boolean,
  kind: MarkerKind = "target",
  cap = notFoundRank,
  isPrinted = false,
): DivIcon {
  const color = kind === "absent" ? absentColor : rankColor(rank);
  const label = markerLabel(rank, kind, cap);
  const corners = `border-radius:${kind === "target" ? "50%" : `${Math.round(size * 0.3)}px`}`;
  const isRinged = isCenter && kind === "target";
  const fontSize = labelSize(size, isPrinted);
  const spacing = !isPrinted && size < compactLabelSize ? "letter-spacing:-0.04em;" : "";
  const body = `${corners};background:${color};${spacing}
    border:${isRinged ? "3px dashed #fff" : "2px solid rgba(255,255,255,0.7)"};
    display:flex;align-items:center;justify-content:center;white-space:nowrap;pointer-events:auto;
    color:#fff;font:700 ${fontSize}px/1 'Inter',system-ui,sans-serif;text-shadow:0 1px 2px rgba(0,0,0,0.6)`;

  return centeredIcon(
    size + 2 * margin,
    [0, 0],
    [
      square(11, 12, size + 8, `${corners};background:var(--grid-marker-shadow,${defaultShadow})`),
      isRinged ? square(6, 6, size + 6, `${corners};background:${color}`) : "",
      square(margin, margin, size, body, labelHtml(label, size, isPrinted)),
    ],
  );
}

/** How far the competitor's pin reaches from its centre: its ring, without the glow. */
export const pinReach = 10;

/**
 * Marks where the shown competitor itself is. An offset moves it that many pixels from there, across and down,
 * tooltip and all.
 */
export function competitorPinIcon([across, down]: [number, number] = [0, 0]): DivIcon {
  return centeredIcon(
    26,
    [across, down],
    [
      square(
        3,
        3,
        20,
        "border-radius:50%;border:2px solid #00D67E;box-shadow:0 0 8px rgba(0,214,126,0.45);pointer-events:auto",
      ),
      square(8, 8, 10, "border-radius:50%;border:1.5px solid #00FF94;background:#05070A"),
    ],
  );
}
