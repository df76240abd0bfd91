import { latLng, latLngBounds, point, type Map as LeafletMap } from "leaflet";
import type { Coordinates } from "../api";
import { boxesOf, freeBoxes, heightOf, widthOf, type Box } from "./coverings";
import { markerSizeIn, smallestMarkerSize } from "./markerIcons";

export const zoomStep = 0.5;

const fineZoomStep = 0.125;
/** Between an outer marker and the edge of the room that the grid is given, so that its rim stays clear. */
const markerGap = 4;
const closestZoom = 18;
const farthestZoom = 0;
/** How finely the fit is sought: far below a pixel of the grid's span. */
const fitPrecision = 1e-4;

interface GridFraming {
  center: Coordinates;
  positions: [number, number][];
  /** Leaves room for the points of a running scan that are still to come. */
  reachMeters?: number;
  spacingMeters?: number;
  zoomOffset: number;
  /** How much larger than on screen the markers are drawn. */
  markerScale: number;
  /** What lies over the map. */
  coverings: Element[];
  /** How large markers can be at a zoom without covering each other. */
  markerRoomAt(zoom: number): number;
}

/**
 * The largest zoom at which the grid, its outer markers whole, lies inside the box. Markers keep their size for
 * the spacing unless their neighbours come closer than that, so they shrink only by what the box lacks.
 */
function zoomFilling(span: { x: number; y: number }, box: Box, sizeAt: (zoom: number) => number): number {
  const fits = (zoom: number) => {
    const reach = sizeAt(zoom) + 2 * markerGap;
    const scale = 2 ** zoom;
    return span.x * scale + reach <= widthOf(box) && span.y * scale + reach <= heightOf(box);
  };
  if (fits(closestZoom)) return closestZoom;
  let [low, high] = [farthestZoom, closestZoom];
  if (!fits(low)) return low;
  while (high - low > fitPrecision) {
    const middle = (low + high) / 2;
    if (fits(middle)) low = middle;
    else high = middle;
  }
  return low;
}

/** The map's own box less what covers it, in the map's pixels. */
function roomOf(map: LeafletMap, coverings: Element[]): Box[] {
  const { x, y } = map.getSize();
  const origin = map.getContainer().getBoundingClientRect();
  const own = boxesOf(coverings).map(({ left, top, right, bottom }) => ({
    left: left - origin.left,
    top: top - origin.top,
    right: right - origin.left,
    bottom: bottom - origin.top,
  }));
  const boxes = freeBoxes({ left: 0, top: 0, right: x, bottom: y }, own);
  return boxes.length > 0 ? boxes : [{ left: 0, top: 0, right: x, bottom: y }];
}

/**
 * Frames the grid in the largest room that the legend, the company card, the controls and the point panel leave,
 * as close as its outer markers stay whole there, then adds the zoom offset as far as the markers stay legible.
 */
export function fitGrid(map: LeafletMap, framing: GridFraming): void {
  const { center, positions, reachMeters, spacingMeters, zoomOffset, markerScale } = framing;
  const { coverings, markerRoomAt } = framing;
  const bounds = latLngBounds(positions);
  if (reachMeters) bounds.extend(latLng(center.latitude, center.longitude).toBounds(2 * reachMeters));
  const span = map.project(bounds.getSouthEast(), 0).subtract(map.project(bounds.getNorthWest(), 0));

  const sizeAt = (zoom: number) => markerSizeIn(markerRoomAt(zoom), spacingMeters, markerScale);
  const [best] = roomOf(map, coverings)
    .map((box) => ({ box, zoom: zoomFilling(span, box, sizeAt) }))
    .sort((a, b) => b.zoom - a.zoom || widthOf(b.box) * heightOf(b.box) - widthOf(a.box) * heightOf(a.box));
  const { box, zoom: fitted } = best!;

  let zoom = fitted + zoomOffset;
  while (zoom < fitted && markerRoomAt(zoom) < smallestMarkerSize) zoom += fineZoomStep;
  zoom = Math.min(Math.max(zoom, map.getMinZoom()), map.getMaxZoom());

  const middle = point((box.left + box.right) / 2, (box.top + box.bottom) / 2);
  const gridMiddle = map.project(bounds.getCenter(), zoom);
  const viewCenter = map.unproject(gridMiddle.add(map.getSize().divideBy(2)).subtract(middle), zoom);
  // Only the user's own zooming snaps to steps.
  map.options.zoomSnap = 0;
  map.setView(viewCenter, zoom, { animate: false });
  map.options.zoomSnap = zoomStep;
}
