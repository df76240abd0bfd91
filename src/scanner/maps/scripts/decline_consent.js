// The labels are translated, so the refusing form is known by its hidden field. It is sent only once.
(() => {
  const form = document.querySelector(
    'form[action*="consent.google.com/save"] input[name="set_eom"][value="true"]',
  )?.form;
  if (!form || form.dataset.declined) return false;
  form.dataset.declined = "true";
  form.querySelector('button, input[type="submit"]')?.click();
  return true;
})();
