// Where the shown competitor's pin is drawn: at the competitor's place, unless it would hide a marker's rank there.

/** A point in the map's pixels. */
export interface Pixel {
  x: number;
  y: number;
}

/** A marker's label in the map's pixels: its centre, and how far it reaches from there across and down. */
export interface LabelArea extends Pixel {
  reach: [number, number];
}

/** The steps by which the pin tries farther from its place, in pixels, and the directions that it tries. */
const step = 2;
const directions = 16;
/** Left between the pin and a label, so that rounding to whole pixels cannot make them touch. */
const clearance = 1;

/** The pin's box meets the label's: a label that has to be legible in small markers leaves no corners to spare. */
function covers(at: Pixel, radius: number, { x, y, reach: [across, down] }: LabelArea): boolean {
  const [outsideAcross, outsideDown] = [Math.abs(at.x - x) - across, Math.abs(at.y - y) - down];
  return Math.max(outsideAcross, outsideDown) < radius + clearance;
}

/**
 * How far a pin has to move from its place, across and down, to cover no label: not at all where it covers
 * none, else to the nearest spot that clears them all, upwards first. It moves at most `farthest` pixels, so that it
 * still marks the same spot among the markers; none where no spot within that clears them, as among markers that
 * stand too close for it.
 */
export function pinOffset(
  place: Pixel,
  radius: number,
  labels: LabelArea[],
  farthest: number,
): [number, number] | null {
  for (let distance = 0; distance <= farthest; distance += step) {
    const tries = distance === 0 ? 1 : directions;
    for (let index = 0; index < tries; ++index) {
      const angle = (2 * Math.PI * index) / tries - Math.PI / 2;
      // Adding 0 turns a rounded -0 into 0.
      const offset: [number, number] = [
        Math.round(distance * Math.cos(angle)) + 0,
        Math.round(distance * Math.sin(angle)) + 0,
      ];
      const at = { x: place.x + offset[0], y: place.y + offset[1] };
      if (!labels.some((label) => covers(at, radius, label))) return offset;
    }
  }
  return null;
}
