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
        async waitForTilesReady() {},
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

/** Stands in for the photograph: its bytes are the element's text. */
export async function photograph(element: HTMLElement) {
  return { pngBase64: btoa(element.textContent ?? ""), size: 1 };
}
