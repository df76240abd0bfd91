(document.doctype ? new XMLSerializer().serializeToString(document.doctype) : "") +
  (document.documentElement?.outerHTML ?? "");
