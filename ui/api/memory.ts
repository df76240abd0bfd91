interface HeapFigures {
  usedJSHeapSize?: number;
  totalJSHeapSize?: number;
  jsHeapSizeLimit?: number;
}

function megabytes(bytes: number | undefined): number | null {
  return bytes === undefined ? null : Math.round(bytes / 1024 / 1024);
}

/** Writes the script heap's size to the console, for tracing growth in a window that stays open for days. */
export function logUiMemory(label: string, extra: Record<string, unknown> = {}): void {
  const heap = (performance as { memory?: HeapFigures }).memory;
  console.info("[MemDebug:UI]", {
    label,
    usedHeapMb: megabytes(heap?.usedJSHeapSize),
    totalHeapMb: megabytes(heap?.totalJSHeapSize),
    heapLimitMb: megabytes(heap?.jsHeapSizeLimit),
    ...extra,
  });
}
