import { formatMapRank, notFoundRank, rankColor, rankLegend, rankTextColor } from "../../../map/rankColors";
import { formatDate } from "../../../state";
import { sourceLabel } from "./historyLabels";
import type { TimelineMatrix } from "./keywordSummaries";
import { HistoryNotice, ShowEarlier, useShownCount } from "./marks";
import type { RankedScan } from "./scanRows";

const cellClass = "block h-7 w-8 rounded-md";
const pinnedClass = "sticky left-0 bg-dark-800";

function dayLabel(day: string): string {
  const noon = new Date(`${day}T12:00`);
  return Number.isNaN(noon.getTime()) ? day : formatDate(noon, { year: false });
}

function ScanCell({ scan, day, onOpen }: { scan: RankedScan; day?: string; onOpen(): void }) {
  const rank = scan.mapRank;
  const label = [scan.keyword, day, formatMapRank(rank), sourceLabel(scan)].join(" · ");
  return (
    <button
      type="button"
      title={label}
      aria-label={label}
      className={`${cellClass} font-mono text-xs font-bold !ring-white !ring-offset-0 hover:ring-2`}
      style={{ background: rankColor(rank), color: rankTextColor(rank) }}
      onClick={onOpen}
    >
      {rank >= notFoundRank ? "NF" : Math.round(rank)}
    </button>
  );
}

/** The newest days at first, and earlier ones on demand. */
export function TimelineGrid({
  matrix,
  onOpenScan,
}: {
  matrix: TimelineMatrix;
  onOpenScan(scanId: string): void;
}) {
  const [count, showMore] = useShownCount();
  if (matrix.rows.length === 0) return <HistoryNotice>No scans in this range.</HistoryNotice>;
  const firstShown = Math.max(0, matrix.days.length - count);
  const days = matrix.days.slice(firstShown).map(dayLabel);
  return (
    <div>
      <ShowEarlier hidden={firstShown} one="earlier day" many="earlier days" onShow={showMore} />
      <div className="overflow-x-auto pb-2">
        <table className="border-separate border-spacing-[3px] text-sm">
          <thead>
            <tr>
              <td className={`${pinnedClass} z-10`} />
              {days.map((label, column) => (
                <th key={column} scope="col" className="pb-1 align-bottom text-xs font-normal text-gray-400">
                  <span className="inline-block rotate-180 whitespace-nowrap [writing-mode:vertical-rl]">
                    {label}
                  </span>
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {matrix.rows.map(({ keyword, cells }) => (
              <tr key={keyword}>
                <th
                  scope="row"
                  title={keyword}
                  className={`${pinnedClass} max-w-[16rem] truncate pr-4 text-left font-medium text-white`}
                >
                  {keyword}
                </th>
                {cells.slice(firstShown).map((scan, column) => (
                  <td key={column} className="p-0">
                    {scan ? (
                      <ScanCell scan={scan} day={days[column]} onOpen={() => onOpenScan(scan.id)} />
                    ) : (
                      <span className={`${cellClass} bg-dark-700/50`} />
                    )}
                  </td>
                ))}
              </tr>
            ))}
          </tbody>
        </table>
      </div>
      <p className="mt-2 flex flex-wrap items-center gap-x-4 text-xs text-gray-400">
        {rankLegend.map(({ label, color }) => (
          <span key={label} className="flex items-center gap-1.5">
            <span className="h-3 w-3 rounded-sm" style={{ background: color }} />
            {label}
          </span>
        ))}
        <span>NF = not found · Click a cell to open that scan</span>
      </p>
    </div>
  );
}
