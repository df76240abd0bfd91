(() => {
  const status = performance.getEntriesByType("navigation")[0]?.responseStatus;
  const text = (document.body?.innerText ?? "").trim();
  const isShown = (element) => {
    const box = element.getBoundingClientRect();
    return box.width > 0 && box.height > 0;
  };
  // A logo or a photo is content, even on a page of few words; so is a picture painted as a background, and
  // a frame that shows another page, as a domain forwarded with masking does.
  const pictures = [
    ...document.querySelectorAll(
      "img, svg, picture, video, canvas, input[type=image], iframe, frame, embed, object",
    ),
  ];
  const backgrounds = [...(document.body?.querySelectorAll("*") ?? [])]
    .slice(0, 2000)
    .filter((element) => getComputedStyle(element).backgroundImage.includes("url("));
  // The markup of the forms that challenge pages show, and of captcha widgets. A widget inside a form guards
  // that form, as on a contact page, and one on a page with much to read is a part of it.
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
  const gate = text.length < 600 && widgets.some((widget) => widget.closest("form") === null);
  return {
    status: typeof status === "number" ? status : 0,
    title: document.title || "",
    text: text.slice(0, 2000),
    images: pictures.filter(isShown).length + backgrounds.filter(isShown).length,
    challenge: challengeForm !== null || gate,
  };
})();
