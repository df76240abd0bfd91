import { Component, useEffect, useRef, useState, type ReactNode } from "react";
import { invoke, logUiMemory } from "../../api";
import { flavorOf } from "../mapTheme";
import { pause } from "../pause";
import { ScanMap, type ScanMapHandle, type ScanMapProps } from "../ScanMap";
import { captureMapImage, endCaptureStyling } from "./captureMapImage";
import { loadCaptureData, type CaptureRequest } from "./captureRequest";

const width = 1200;
const height = 900;
const settleMs = 2500;
const watchdogMs = 25_000;

async function photographAndAnswer(
  handle: ScanMapHandle,
  request: CaptureRequest,
  data: ScanMapProps,
  abandoned: AbortSignal,
): Promise<void> {
  const image = await captureMapImage(handle).finally(() => endCaptureStyling(handle));
  if (abandoned.aborted) return;
  if (!image) throw new Error("screenshot capture returned no data");
  const tiles = handle.map?.tileStatus() ?? "unknown";
  logUiMemory("report_capture_dom_to_blob_done", { blobSize: image.size });

  await invoke("resolve_report_asset", {
    requestId: request.requestId,
    pngBase64: image.pngBase64,
    tiles,
    theme: flavorOf(data.mapTheme),
    zoom: request.zoomOffset < 0 ? "wide" : "close",
  });
}

/** A map that cannot be drawn costs its own request only, not the whole window. React logs the error. */
class Containment extends Component<{ children: ReactNode }, { failed: boolean }> {
  override state = { failed: false };
  static getDerivedStateFromError = () => ({ failed: true });

  override render() {
    return this.state.failed ? null : this.props.children;
  }
}

/** Serves one request. Whatever is still under way when it is unmounted is dropped. */
export function CaptureJob({ request, onFinished }: { request: CaptureRequest; onFinished: () => void }) {
  const [data, setData] = useState<ScanMapProps | null>(null);
  const mapHandle = useRef<ScanMapHandle>(null);

  useEffect(() => {
    const job = new AbortController();
    const { signal } = job;

    async function serve() {
      const loaded = await loadCaptureData(request).catch((error) => {
        const reason = error instanceof Error ? error.message : error;
        if (!signal.aborted) console.warn("[HiddenCaptureSurface] Abandoning the capture request:", reason);
      });
      if (!loaded || signal.aborted) return;
      setData(loaded);
      await pause(settleMs);
      if (mapHandle.current) await photographAndAnswer(mapHandle.current, request, loaded, signal);
    }

    function finish() {
      if (signal.aborted) return;
      job.abort();
      onFinished();
    }

    const watchdog = setTimeout(() => {
      console.warn(
        "[HiddenCaptureSurface] Timed out waiting for the capture to complete — abandoning the request. The backend's 60s timeout will degrade the report gracefully.",
      );
      finish();
    }, watchdogMs);
    serve()
      .catch((error) => {
        // What was given up on may well fail once its map is gone.
        if (!signal.aborted) console.error("[HiddenCaptureSurface] Report grid capture failed:", error);
      })
      .finally(finish);

    return () => {
      job.abort();
      clearTimeout(watchdog);
    };
  }, [request, onFinished]);

  // Laid out at full size so that its tiles load, but far outside the window and out of the Tab key's reach.
  return (
    data && (
      <div
        inert
        aria-hidden="true"
        data-testid="hidden-capture-surface"
        className="pointer-events-none fixed top-0 -z-[1]"
        style={{ left: -100 * width, width, height }}
      >
        <Containment>
          <ScanMap ref={mapHandle} {...data} isPrinted />
        </Containment>
      </div>
    )
  );
}
