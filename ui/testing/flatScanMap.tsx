import { useImperativeHandle, useRef } from "react";
import type { ScanMapProps } from "../map/ScanMap";
import { mapPoints, prospectAsCompetitor } from "../map/scanView";

/** Stands in for the scan map where nothing can be drawn: the shown ranks as text, with tiles that are ready. */
export function ScanMap({ ref, results, prospectOverride }: ScanMapProps) {
  const box = useRef<HTMLParagraphElement>(null);
  useImperativeHandle(
    ref,
    () => ({
      element: box.current!,
      map: {
        invalidateMap() {},
        redrawTiles() {},
        async waitForTilesReady() {
          if (tileLoading.ms > 0) await new Promise((loaded) => setTimeout(loaded, tileLoading.ms));
        },
        tileStatus: () => "ok" as const,
      },
    }),
    [],
  );
  const points = mapPoints(results, prospectOverride ? prospectAsCompetitor(prospectOverride) : null);
  return (
    <p ref={box} data-testid="map">
      {points.map((point) => point.rank ?? "-").join(" ")}
    </p>
  );
}

/** Tiles that take this long to load, in milliseconds; none by default. */
export const tileLoading = { ms: 0 };

/** Stands in for the photograph: its bytes are the element's text. A map that is gone cannot be taken. */
export async function photograph(element: HTMLElement) {
  if (!element.isConnected) throw new Error("the map is gone");
  return { pngBase64: btoa(element.textContent ?? ""), size: 1 };
}
