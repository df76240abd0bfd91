// The labels are translated, so the refusing form is known by its hidden field. It is sent only once; the
// answer is what its control says, or null when there is no such form to send.
(() => {
  const form = document.querySelector(
    'form[action*="consent.google.com/save"] input[name="set_eom"][value="true"]',
  )?.form;
  const control = form?.querySelector('button, input[type="submit"]');
  if (!control || form.dataset.declined) return null;
  form.dataset.declined = "true";
  control.click();
  const label = [control.textContent, control.value, control.getAttribute("aria-label")]
    .map((each) => (each ?? "").trim().replace(/\s+/g, " "))
    .find(Boolean);
  return label ?? "the refusing form";
})();
