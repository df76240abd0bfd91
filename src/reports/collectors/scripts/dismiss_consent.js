// For a consent wall without the refusing form: clicks one of its controls by their English labels, rejecting
// where it can, and answers the label; null without one.
(() => {
  const preferences = [
    /^(reject all|reject)$/i,
    /^(accept all|allow all|agree to all)$/i,
    /^(i agree|agree|accept|got it|continue|ok)$/i,
  ];
  const controls = document.querySelectorAll(
    'button, [role="button"], a[role="button"], input[type="submit"]',
  );
  const labelsOf = (control) =>
    [control.textContent, control.getAttribute("aria-label")].map((label) =>
      (label ?? "").trim().replace(/\s+/g, " "),
    );

  for (const pattern of preferences) {
    for (const control of controls) {
      const label = labelsOf(control).find((each) => pattern.test(each));
      if (!label) continue;
      control.click();
      return label;
    }
  }
  return null;
})();
