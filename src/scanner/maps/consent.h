#pragma once

#include "browser/page.h"

namespace korvalune {

/// Declines Google's consent wall by its refusing form, whose labels may be in any language: sends it once a
/// document, and answers the label of the control that sent it, or null when the page has no such form. The
/// page may be on its way to the next document when this returns.
BrowserResult<Json> decline_consent(Page& page);

}  // namespace korvalune
