import { Suspense, useCallback, useEffect, useState } from "react";
import { listen } from "../../api";
import { onDemand } from "../../kit";
import { parseCaptureRequest, type CaptureRequest } from "./captureRequest";

const CaptureJob = onDemand(async () => (await import("./CaptureJob")).CaptureJob);

/**
 * Draws the grid pictures that the back end asks for, one at a time in the order asked. A request that cannot be
 * served gets no answer: the back end's own wait runs out.
 */
export function HiddenCaptureSurface() {
  const [queue, setQueue] = useState<{ sequence: number; request: CaptureRequest }[]>([]);
  const takeNext = useCallback(() => setQueue((waiting) => waiting.slice(1)), []);

  useEffect(() => {
    let count = 0;
    const enqueue = (payload: unknown) => {
      const request = parseCaptureRequest(payload);
      const sequence = (count += 1);
      if (request) setQueue((waiting) => [...waiting, { sequence, request }]);
    };
    return listen("report-asset-request", enqueue, "[HiddenCaptureSurface] report-asset-request");
  }, []);

  const [job] = queue;
  return (
    <Suspense>
      {job && <CaptureJob key={job.sequence} request={job.request} onFinished={takeNext} />}
    </Suspense>
  );
}
