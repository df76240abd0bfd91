// For a consent wall without the refusing form: clicks one of its controls by their labels, in any language
// that the panel is read in, rejecting where it can, and answers the label; null without one.
(() => {
  // Whole labels in any letter case: English, then French, German, Spanish, Italian, Portuguese, Dutch and
  // Russian. The plain "I agree" is left out where its wording on the wall is not known.
  const preferences = [
    [
      "reject all",
      "reject",
      "tout refuser",
      "alle ablehnen",
      "rechazar todo",
      "rifiuta tutto",
      "rejeitar tudo",
      "alles afwijzen",
      "отклонить все",
    ],
    [
      "accept all",
      "allow all",
      "agree to all",
      "tout accepter",
      "alle akzeptieren",
      "aceptar todo",
      "accetta tutto",
      "aceitar tudo",
      "alles accepteren",
      "принять все",
    ],
    [
      "i agree",
      "agree",
      "accept",
      "got it",
      "continue",
      "ok",
      "j'accepte",
      "ich stimme zu",
      "acepto",
      "accetto",
      "ik ga akkoord",
    ],
  ].map((labels) => new Set(labels));
  const controls = document.querySelectorAll(
    'button, [role="button"], a[role="button"], input[type="submit"]',
  );
  const labelsOf = (control) =>
    [control.textContent, control.getAttribute("aria-label")].map((label) =>
      (label ?? "").trim().replace(/\s+/g, " "),
    );
  const said = (label) => label.toLowerCase().replace(/\u2019/g, "'");

  for (const labels of preferences) {
    for (const control of controls) {
      const label = labelsOf(control).find((each) => labels.has(said(each)));
      if (!label) continue;
      control.click();
      return label;
    }
  }
  return null;
})();
