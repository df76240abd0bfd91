// Says what the map search page shows, as raw texts; `ResultsPage` gives them their meaning.
(() => {
  const textOf = (element) => element?.textContent ?? "";
  const attributeOf = (element, name) => element?.getAttribute(name) ?? "";

  const readCard = (card) => ({
    name: attributeOf(card.querySelector("a.hfpxzc"), "aria-label"),
    link: card.querySelector("a.hfpxzc")?.href ?? "",
    rating: textOf(card.querySelector("span.MW4etd")),
    reviews: textOf(card.querySelector("span.UY7F9")),
    details: textOf(card.querySelector(".W4Efsd .W4Efsd")),
    website: attributeOf(card.querySelector("a.lcr4fd"), "href"),
    sponsored: card.querySelector('h1[aria-label="Sponsored"]') !== null,
  });

  const readPanel = (name) => {
    const labels = Array.from(document.querySelectorAll("[aria-label]"), (each) => each.ariaLabel);
    const category = textOf(document.querySelector('[jsaction^="pane."][jsaction$=".category"]'));
    const address = textOf(document.querySelector('[data-item-id="address"] .Io6YTe'));
    return {
      name,
      link: location.href,
      rating: attributeOf(document.querySelector(".ceNzKf"), "aria-label").trim().split(/\s/)[0],
      reviews: labels.map((label) => /^([\d.,]+)\s*reviews?$/.exec(label)?.[1]).find(Boolean) ?? "",
      details: `${category}\u00b7${address}`,
      website: attributeOf(document.querySelector('a[data-item-id="authority"]'), "href"),
      sponsored: false,
    };
  };

  // Chrome's error page says which error it stands for once it has loaded.
  if (location.protocol === "chrome-error:") {
    return document.readyState === "complete" ? { state: "failed" } : { state: "unknown", status: 0 };
  }
  if (document.querySelector("form#captcha-form")) return { state: "blocked" };

  // A list and a place panel can share a document, and then the list is the answer.
  const feed = document.querySelector('div[role="feed"]');
  if (feed) {
    const cards = Array.from(feed.querySelectorAll("div.Nv2PK"), readCard);
    return { state: "list", cards, has_ended: feed.querySelector("span.HlvSq") !== null };
  }

  const name = textOf(document.querySelector("h1.DUwDvf")).trim();
  if (name && location.pathname.includes("/maps/place/")) {
    return { state: "list", cards: [readPanel(name)], has_ended: true };
  }

  if (document.querySelector('form[action*="consent.google.com/save"]')) return { state: "consent" };
  const words = (document.body?.innerText ?? "").replace(/\s+/g, " ");
  if (/Google Maps can['’]t find/.test(words)) return { state: "no_results" };
  if (words.includes("unusual traffic from your computer network")) return { state: "blocked" };
  return { state: "unknown", status: performance.getEntriesByType("navigation")[0]?.responseStatus ?? 0 };
})();
