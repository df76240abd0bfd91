#pragma once

#include "browser/browser_error.h"
#include "reports/collectors/collector_error.h"

namespace korvalune {

/// A browser command's outcome as a collector's: an error becomes Browser, "<step> failed: <error>".
template <class T>
Collected<T> browser_step(std::string_view step, BrowserResult<T> outcome) {
    if (!outcome)
        return fail_as(CollectorError::Kind::Browser, "{} failed: {}", step, outcome.error().message);
    if constexpr (std::is_void_v<T>) {
        return {};
    } else {
        return std::move(*outcome);
    }
}

}  // namespace korvalune
