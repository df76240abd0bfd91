// What lies over a map (its legend, the company card, its controls and the point panel), and the room that is
// left between them for the grid and the tooltips.

/** Everything that lies over the map, found inside the element that holds the map and its boxes. */
export const coveringSelector = "[data-overlay], .leaflet-control";

export interface Box {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

export function coveringsIn(holder: Element | null): Element[] {
  return [...(holder?.querySelectorAll(coveringSelector) ?? [])];
}

/** Where the coverings that are shown lie, in the window's pixels. */
export function boxesOf(coverings: Element[]): DOMRect[] {
  return coverings
    .map((covering) => covering.getBoundingClientRect())
    .filter(({ width, height }) => width > 0 && height > 0);
}

export const widthOf = (box: Box) => box.right - box.left;
export const heightOf = (box: Box) => box.bottom - box.top;

function overlap(a: Box, b: Box): Box {
  return {
    left: Math.max(a.left, b.left),
    top: Math.max(a.top, b.top),
    right: Math.min(a.right, b.right),
    bottom: Math.min(a.bottom, b.bottom),
  };
}

const areaOf = (box: Box) => Math.max(0, widthOf(box)) * Math.max(0, heightOf(box));

/** How much of a box cannot be seen: what lies outside the map, and what lies under a covering. */
export function hiddenArea(box: Box, map: Box, coverings: Box[]): number {
  const shown = overlap(box, map);
  const covered = coverings.reduce((sum, covering) => sum + areaOf(overlap(shown, covering)), 0);
  return areaOf(box) - areaOf(shown) + covered;
}

/**
 * The boxes of the map that no covering reaches into, each as large as it can grow. Every side of such a box lies
 * on a side of the map or of a covering, so trying those sides finds them all.
 */
export function freeBoxes(map: Box, coverings: Box[]): Box[] {
  const inside = coverings.map((covering) => overlap(covering, map)).filter((box) => areaOf(box) > 0);
  // A box's left side lies on the map's left side or on a covering's right side, and so on.
  const sides = (own: keyof Box, facing: keyof Box) => [
    ...new Set([map[own], ...inside.map((covering) => covering[facing])]),
  ];
  const [lefts, rights] = [sides("left", "right"), sides("right", "left")];
  const [tops, bottoms] = [sides("top", "bottom"), sides("bottom", "top")];

  const boxes: Box[] = [];
  for (const left of lefts)
    for (const right of rights)
      for (const top of tops)
        for (const bottom of bottoms) {
          const box = { left, top, right, bottom };
          if (
            left < right &&
            top < bottom &&
            inside.every((covering) => areaOf(overlap(box, covering)) === 0)
          )
            boxes.push(box);
        }
  return boxes;
}
