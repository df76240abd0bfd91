import { latLng, latLngBounds, point, type Map as LeafletMap } from "leaflet";
import type { Coordinates } from "../api";
import { boxesOf, freeBoxes, heightOf, widthOf, type Box } from "./coverings";
import { markerSizeForSpacing, markerSizeIn, smallestMarkerSize } from "./markerIcons";

export const zoomStep = 0.5;

const fineZoomStep = 0.125;
/** Between an outer marker and the edge of the room that the grid is given. */
const markerGap = 12;
const closestZoom = 18;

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

/** The zoom at which a grid of that span, with its outer markers whole, fills a box. */
function zoomFilling(span: { x: number; y: number }, box: Box, markerSize: number): number {
  const margin = markerSize + 2 * markerGap;
  const scale = Math.min((widthOf(box) - margin) / span.x, (heightOf(box) - margin) / span.y);
  return Math.min(closestZoom, Math.log2(Math.max(scale, Number.MIN_VALUE)));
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

  const fullSize = markerSizeForSpacing(spacingMeters, markerScale);
  const [best] = roomOf(map, coverings)
    .map((box) => ({ box, zoom: zoomFilling(span, box, fullSize) }))
    .sort((a, b) => b.zoom - a.zoom || widthOf(b.box) * heightOf(b.box) - widthOf(a.box) * heightOf(a.box));
  const { box } = best!;
  // Markers that have to shrink to stay apart need less room around the grid.
  const fitted = zoomFilling(span, box, markerSizeIn(markerRoomAt(best!.zoom), spacingMeters, markerScale));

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
