(() => {
  const status = performance.getEntriesByType("navigation")[0]?.responseStatus;
  return {
    status: typeof status === "number" ? status : 0,
    title: document.title || "",
    text: (document.body?.innerText ?? "").trim().slice(0, 2000),
  };
})();
