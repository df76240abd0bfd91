#pragma once

#include <optional>
#include <string_view>

#include "reports/collectors/collector_error.h"

namespace korvalune {

/// A BlockedBySite error when a page's title, or its visible text if that is short, is that of an error or
/// bot-verification page. Such a page must not be judged as if it were the site.
std::optional<CollectorError> block_signature(std::string_view title, std::string_view text);

}  // namespace korvalune
