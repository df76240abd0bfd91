(() => {
  const status = performance.getEntriesByType("navigation")[0]?.responseStatus;
  const isShown = (element) => {
    const box = element.getBoundingClientRect();
    return box.width > 0 && box.height > 0;
  };
  // A logo or a photo is content, even on a page of few words; so is a picture painted as a background.
  const pictures = [...document.querySelectorAll("img, svg, picture, video, canvas, input[type=image]")];
  const backgrounds = [...(document.body?.querySelectorAll("*") ?? [])]
    .slice(0, 2000)
    .filter((element) => getComputedStyle(element).backgroundImage.includes("url("));
  // The markup of the forms and widgets that challenge pages show. A widget inside a form of its own guards
  // that form, as on a contact page, and is no challenge.
  const challengeForm = document.querySelector(
    "form#captcha-form, form#challenge-form, #challenge-stage, #cf-challenge-running, #px-captcha, " +
      "iframe[src*='captcha-delivery'], #sec-if-cpt-container",
  );
  const widgets = [
    ...document.querySelectorAll(
      ".g-recaptcha, .h-captcha, .cf-turnstile, iframe[src*='recaptcha'], iframe[src*='hcaptcha'], " +
        "iframe[src*='turnstile']",
    ),
  ];
  return {
    status: typeof status === "number" ? status : 0,
    title: document.title || "",
    text: (document.body?.innerText ?? "").trim().slice(0, 2000),
    images: pictures.filter(isShown).length + backgrounds.filter(isShown).length,
    challenge: challengeForm !== null || widgets.some((widget) => widget.closest("form") === null),
  };
})();
