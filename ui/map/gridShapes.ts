import type { GridShape, Project } from "../api";

export const gridSizes = [3, 5, 7, 9];

export const gridShapeLabels: Record<GridShape, string> = {
  square: "Square",
  hexagon: "Hexagon",
  circle: "Circle",
};

/** A grid point in spacings from the centre, as on screen: x grows to the east and y to the south. */
export interface GridCell {
  x: number;
  y: number;
}

function times<T>(count: number, make: (index: number) => T): T[] {
  return Array.from({ length: count }, (_, index) => make(index));
}

function squareCells(size: number, half: number): GridCell[] {
  return times(size, (row) => times(size, (column) => ({ x: column - half, y: half - row }))).flat();
}

function hexagonCells(half: number): GridCell[] {
  return times(2 * half + 1, (row) => {
    const y = half - row;
    const count = 2 * half + 1 - Math.abs(y);
    return times(count, (position) => ({ x: position - (count - 1) / 2, y }));
  }).flat();
}

function circleCells(half: number): GridCell[] {
  const ring = (radius: number) => {
    const count = Math.max(6, Math.round(2 * Math.PI * radius));
    return times(count, (position) => {
      const bearing = (2 * Math.PI * position) / count;
      return { x: radius * Math.sin(bearing), y: -radius * Math.cos(bearing) };
    });
  };
  return [{ x: 0, y: 0 }, ...times(half, (index) => ring(index + 1)).flat()];
}

/**
 * The cells of a grid in the order in which the back end lays them, before it swaps the centre to the front:
 * rows from south to north, and rings clockwise from due north.
 */
export function thumbnailLayout(size: number, shape: GridShape): GridCell[] {
  const half = Math.floor(size / 2);
  if (shape === "hexagon") return hexagonCells(half);
  if (shape === "circle") return circleCells(half);
  return squareCells(size, half);
}

export function gridPointCount(size: number, shape: GridShape): number {
  return thumbnailLayout(size, shape).length;
}

export function gridLabel(size: number, shape: GridShape): string {
  return shape === "square" ? `${size}×${size}` : `${gridShapeLabels[shape]} ${size}`;
}

export function gridLabelWithCount(size: number, shape: GridShape): string {
  return `${gridLabel(size, shape)} (${gridPointCount(size, shape)} points)`;
}

/** How far a project's outermost points lie from its centre along a row. */
export function gridReachMeters(project: Pick<Project, "grid_size" | "grid_spacing_meters">): number {
  return Math.floor(project.grid_size / 2) * project.grid_spacing_meters;
}
