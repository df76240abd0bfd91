import { latLng, latLngBounds, point, type Map as LeafletMap } from "leaflet";
import type { Coordinates } from "../api";
import { pixelsFor } from "./geometry";
import { markerSizeForSpacing, smallestMarkerSize } from "./markerIcons";

export const zoomStep = 0.5;

const padding = 40;
const closestZoom = 18;

interface GridFraming {
  center: Coordinates;
  positions: [number, number][];
  /** Leaves room for the points of a running scan that are still to come. */
  reachMeters?: number;
  spacingMeters?: number;
  zoomOffset: number;
  /** The boxes that lie over the map. */
  overlays: HTMLElement[];
}

function hidesAMarker(map: LeafletMap, { positions, spacingMeters, overlays }: GridFraming): boolean {
  const radius = markerSizeForSpacing(spacingMeters) / 2;
  const origin = map.getContainer().getBoundingClientRect();
  const markers = positions.map((position) => map.latLngToContainerPoint(position).add([origin.x, origin.y]));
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
  const { center, positions, reachMeters, spacingMeters, zoomOffset } = framing;
  const bounds = latLngBounds(positions);
  if (reachMeters) bounds.extend(latLng(center.latitude, center.longitude).toBounds(2 * reachMeters));
  const show = (zoom: number) => map.setView(bounds.getCenter(), zoom, { animate: false });

  const fitted = Math.min(map.getBoundsZoom(bounds, false, point(2 * padding, 2 * padding)), closestZoom);
  let zoom = fitted + zoomOffset;
  while (zoom < fitted && spacingMeters && pixelsFor(spacingMeters, center, zoom) < smallestMarkerSize)
    zoom += zoomStep;
  show(zoom);
  if (zoomOffset === 0 && hidesAMarker(map, framing)) show(zoom - zoomStep);
}
