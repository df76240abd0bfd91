#pragma once

#include "models/settings.h"

namespace korvalune {

/// Brings every value into its range. Nothing is refused: what cannot be used gives way to its default.
AppSettings sanitize_settings(AppSettings settings);

}  // namespace korvalune
