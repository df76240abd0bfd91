(async () => {
  // Entries from before the observer existed are replayed. Null when the browser has none of that type.
  async function observe(type, milliseconds) {
    const entries = [];
    try {
      const observer = new PerformanceObserver((list) => entries.push(...list.getEntries()));
      observer.observe({ type, buffered: true });
      await new Promise((resolve) => setTimeout(resolve, milliseconds));
      entries.push(...observer.takeRecords());
      observer.disconnect();
      return entries;
    } catch {
      return null;
    }
  }
  const sum = (numbers) => numbers.reduce((total, number) => total + (number || 0), 0);

  const paints = await observe("largest-contentful-paint", 400);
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
