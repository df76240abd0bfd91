import { latLng, latLngBounds, point, type LatLng, type Map as LeafletMap } from "leaflet";
import type { Coordinates } from "../api";
import { pixelsFor } from "./geometry";
import { markerSizeForSpacing, smallestMarkerSize } from "./markerIcons";

export const zoomStep = 0.5;

const fineZoomStep = 0.125;
const padding = 40;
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
  /** The boxes that lie over the map. */
  overlays: HTMLElement[];
}

function hidesAMarker(map: LeafletMap, middle: LatLng, zoom: number, framing: GridFraming): boolean {
  const { positions, spacingMeters, markerScale, overlays } = framing;
  const radius = markerSizeForSpacing(spacingMeters, markerScale) / 2;
  const { x, y, width, height } = map.getContainer().getBoundingClientRect();
  const toWindow = point(x + width / 2, y + height / 2).subtract(map.project(middle, zoom));
  const markers = positions.map((position) => map.project(position, zoom).add(toWindow));
  return overlays
    .map((overlay) => overlay.getBoundingClientRect())
    .some(({ left, right, top, bottom }) =>
      markers.some(
        ({ x, y }) => x + radius > left && x - radius < right && y + radius > top && y - radius < bottom,
      ),
    );
}

/**
 * Frames the grid and adds the zoom offset, as far as every rank stays legible: a wide framing gives way where the
 * markers would cover each other, and a close one where the legend or the company card would cover a marker.
 */
export function fitGrid(map: LeafletMap, framing: GridFraming): void {
  const { center, positions, reachMeters, spacingMeters, zoomOffset, markerScale } = framing;
  const bounds = latLngBounds(positions);
  if (reachMeters) bounds.extend(latLng(center.latitude, center.longitude).toBounds(2 * reachMeters));
  const middle = bounds.getCenter();

  const fitted = Math.min(map.getBoundsZoom(bounds, false, point(2 * padding, 2 * padding)), closestZoom);
  let zoom = fitted + zoomOffset;
  while (zoom < fitted && spacingMeters && pixelsFor(spacingMeters, center, zoom) < smallestMarkerSize)
    zoom += zoomStep;
  // A picture for print has larger boxes over it, and nobody to move it.
  const furthest = fitted - (markerScale > 1 ? 2 : 1) * zoomStep;
  while (zoomOffset === 0 && zoom > furthest && hidesAMarker(map, middle, zoom, framing))
    zoom -= fineZoomStep;

  // Only the user's own zooming snaps to whole steps.
  map.options.zoomSnap = fineZoomStep;
  map.setView(middle, zoom, { animate: false });
  map.options.zoomSnap = zoomStep;
}
