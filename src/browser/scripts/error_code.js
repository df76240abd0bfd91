// Chrome's error page names the error that it stands for, such as ERR_NAME_NOT_RESOLVED, in its data and at the
// end of its text.
(typeof loadTimeDataRaw === "object" && typeof loadTimeDataRaw?.errorCode === "string"
  ? loadTimeDataRaw.errorCode
  : /\bERR_[A-Z0-9_]+/.exec(document.body?.innerText ?? "")?.[0]) ?? "";
