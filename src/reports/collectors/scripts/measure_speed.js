(async () => {
  const pause = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));
  // Entries from before the observer existed are replayed. Null when the browser has none of that type. A
  // busy renderer can still be painting a page that has loaded, so for a type that every painted page has,
  // it waits, within `patience`, for the first entry.
  async function observe(type, milliseconds, patience = milliseconds) {
    const entries = [];
    try {
      const observer = new PerformanceObserver((list) => entries.push(...list.getEntries()));
      observer.observe({ type, buffered: true });
      const started = performance.now();
      await pause(milliseconds);
      entries.push(...observer.takeRecords());
      while (entries.length === 0 && performance.now() - started < patience) {
        await pause(25);
        entries.push(...observer.takeRecords());
      }
      observer.disconnect();
      return entries;
    } catch {
      return null;
    }
  }
  const sum = (numbers) => numbers.reduce((total, number) => total + (number || 0), 0);

  const paints = await observe("largest-contentful-paint", 400, 3000);
  const shifts = await observe("layout-shift", 200);
  const unprompted = shifts?.filter((shift) => !shift.hadRecentInput);
  const navigation = performance.getEntriesByType("navigation")[0];
  const requests = [...performance.getEntriesByType("resource"), ...(navigation ? [navigation] : [])];

  return {
    lcpMs: paints?.length ? Math.round(Math.max(...paints.map((paint) => paint.startTime))) : null,
    cls: unprompted ? Math.round(sum(unprompted.map((shift) => shift.value)) * 1000) / 1000 : null,
    ttfbMs: navigation ? Math.round(navigation.responseStart - navigation.requestStart) : null,
    transferBytes: sum(requests.map((request) => request.transferSize)),
    requestCount: requests.length,
  };
})();
