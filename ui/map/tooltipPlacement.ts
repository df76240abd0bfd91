import type { Direction, PointTuple, Tooltip } from "leaflet";
import { hiddenArea, type Box } from "./coverings";

/** What a tooltip may take: the map's box and the boxes that lie over it, in the window's pixels. */
export interface TooltipRoom {
  map: Box;
  coverings: Box[];
}

/** Where a tooltip opens from its marker: the side, and which way it slides along that side. */
const sides: { direction: Direction; out: [number, number]; along: [number, number] }[] = [
  { direction: "top", out: [0, -1], along: [1, 0] },
  { direction: "bottom", out: [0, 1], along: [1, 0] },
  { direction: "right", out: [1, 0], along: [0, 1] },
  { direction: "left", out: [-1, 0], along: [0, 1] },
];

/** The tooltip's pointer stays this far from its ends, however far the tooltip slides. */
const pointerRoom = 14;

interface Placement {
  side: (typeof sides)[number];
  slide: number;
  hidden: number;
}

function placeOnSide(tooltip: Tooltip, { side, slide }: Omit<Placement, "hidden">, rise: number): void {
  const offset: PointTuple = [
    side.out[0] * rise + side.along[0] * slide,
    side.out[1] * rise + side.along[1] * slide,
  ];
  Object.assign(tooltip.options, { direction: side.direction, offset });
  tooltip.update();
  tooltip.getElement()?.style.setProperty("--tooltip-slide", `${slide}px`);
}

/** The slides along a side that would bring the box within the map or clear of one of its coverings. */
function slidesFor(box: DOMRect, alongX: boolean, { map, coverings }: TooltipRoom): number[] {
  const [start, end] = alongX ? [box.left, box.right] : [box.top, box.bottom];
  const limit = (alongX ? box.width : box.height) / 2 - pointerRoom;
  const edges = [map, ...coverings].flatMap((edge) =>
    alongX
      ? [edge.left - start, edge.right - end, edge.left - end, edge.right - start]
      : [edge.top - start, edge.bottom - end, edge.top - end, edge.bottom - start],
  );
  return [0, ...edges].filter((slide) => Math.abs(slide) <= limit).sort((a, b) => Math.abs(a) - Math.abs(b));
}

function shifted(box: DOMRect, [x, y]: [number, number], slide: number): Box {
  const [across, down] = [x * slide, y * slide];
  return {
    left: box.left + across,
    right: box.right + across,
    top: box.top + down,
    bottom: box.bottom + down,
  };
}

/**
 * Opens a tooltip above its marker when it can be read whole there, else on the first side where it can, sliding
 * along that side if it has to; failing all, where least of it is hidden. `rise` is how far from the marker's
 * centre it starts.
 */
export function placeTooltip(tooltip: Tooltip, rise: number, room: TooltipRoom): void {
  const element = tooltip.getElement();
  if (!element) return;
  let best: Placement = { side: sides[0]!, slide: 0, hidden: Infinity };
  for (const side of sides) {
    placeOnSide(tooltip, { side, slide: 0 }, rise);
    const box = element.getBoundingClientRect();
    for (const slide of slidesFor(box, side.along[0] !== 0, room)) {
      const hidden = hiddenArea(shifted(box, side.along, slide), room.map, room.coverings);
      if (hidden < best.hidden) best = { side, slide, hidden };
      if (hidden === 0) return placeOnSide(tooltip, best, rise);
    }
  }
  placeOnSide(tooltip, best, rise);
}
