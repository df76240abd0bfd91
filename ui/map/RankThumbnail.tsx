import { memo } from "react";
import type { GridShape } from "../api";
import { thumbnailLayout } from "./gridShapes";
import { rankColor } from "./rankColors";

interface RankThumbnailProps {
  /** One rank per grid point in the scan's order, which has the centre first. */
  ranks: (number | null)[] | null;
  gridSize: number;
  gridShape?: GridShape;
}

const margin = 0.6;

/**
 * A project's latest ranks as dots in the shape of its grid, north up. Drawn again only for other ranks or another
 * grid, since a list of projects holds thousands of its dots.
 */
export const RankThumbnail = memo(function RankThumbnail({
  ranks,
  gridSize,
  gridShape = "square",
}: RankThumbnailProps) {
  const cells = thumbnailLayout(gridSize, gridShape);
  if (cells.length === 0) return null;

  const center = cells.findIndex((cell) => cell.x === 0 && cell.y === 0);
  const rankAt = (cell: number) => ranks?.[cell === center ? 0 : cell === 0 ? center : cell] ?? null;

  const reach = Math.max(...cells.map((cell) => Math.max(Math.abs(cell.x), Math.abs(cell.y)))) + margin;
  return (
    <div className="flex h-full w-full items-center justify-center rounded-lg border border-dark-800 bg-dark-900 p-1">
      <svg
        role="img"
        aria-label="Ranks of the latest scan"
        viewBox={`${-reach} ${-reach} ${2 * reach} ${2 * reach}`}
        preserveAspectRatio="xMidYMid meet"
        className="h-full w-full"
      >
        {cells.map(({ x, y }, index) => {
          const rank = rankAt(index);
          return (
            <circle
              key={index}
              cx={x}
              cy={y}
              r={0.4}
              fill={rankColor(rank)}
              opacity={rank === null ? 0.3 : 1}
            >
              <title>{rank === null ? "No data" : `Rank ${rank}`}</title>
            </circle>
          );
        })}
      </svg>
    </div>
  );
});
