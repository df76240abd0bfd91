import type { Coordinates } from "../api";

const earthRadiusMeters = 6_371_000;

/** False also for a coordinate that is not a number. */
export function isOnEarth({ latitude, longitude }: Coordinates): boolean {
  return Math.abs(latitude) <= 90 && Math.abs(longitude) <= 180;
}

export function formatCoordinates({ latitude, longitude }: Coordinates, decimals: number): string {
  return `${latitude.toFixed(decimals)}, ${longitude.toFixed(decimals)}`;
}

/** Where to draw a point so that a grid across the 180th meridian stays in one piece around its centre. */
export function positionNear(center: Coordinates, point: Coordinates): [number, number] {
  const turns = Math.round((center.longitude - point.longitude) / 360);
  return [point.latitude, point.longitude + 360 * turns];
}

function haversineMeters(from: Coordinates, to: Coordinates): number {
  const radians = (degrees: number) => (degrees * Math.PI) / 180;
  const haversine = (degrees: number) => Math.sin(radians(degrees) / 2) ** 2;
  const squaredHalfChord =
    haversine(to.latitude - from.latitude) +
    Math.cos(radians(from.latitude)) *
      Math.cos(radians(to.latitude)) *
      haversine(to.longitude - from.longitude);
  return 2 * earthRadiusMeters * Math.asin(Math.sqrt(squaredHalfChord));
}

/** The width and height, in metres, of the box around the points. */
export function gridExtent(points: Coordinates[]): { width: number; height: number } {
  const [first] = points;
  if (!first) return { width: 0, height: 0 };
  const latitudes = points.map((point) => point.latitude);
  const longitudes = points.map((point) => positionNear(first, point)[1]);
  const [south, north] = [Math.min(...latitudes), Math.max(...latitudes)];
  const [west, east] = [Math.min(...longitudes), Math.max(...longitudes)];
  const middle = (south + north) / 2;
  return {
    width: haversineMeters({ latitude: middle, longitude: west }, { latitude: middle, longitude: east }),
    height: haversineMeters({ latitude: south, longitude: west }, { latitude: north, longitude: west }),
  };
}
