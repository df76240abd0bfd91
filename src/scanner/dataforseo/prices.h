#pragma once

#include <cstdint>

#include "base/enumeration.h"
#include "base/result.h"

/// What DataForSEO charges. Amounts are US dollars.
namespace korvalune {

/// Live asks once for each point; the other two use the service's task queue, which is cheaper and slower.
enum class ApiMode { Live, Priority, Standard };
Enumeration enumeration(ApiMode);

/// A stored mode. Any text but exactly "priority" or "standard" is live.
ApiMode api_mode_of(std::string_view text);

double price_per_point(ApiMode mode);

/// Refuses a balance that does not cover the scan and a margin.
Result<> balance_sufficient(size_t points, ApiMode mode, double balance);

/// The month's spend once a new scan and the points queued before it have run. A cap refuses the scan when
/// this reaches it.
double projected_month_spend(size_t queued_points, size_t points, ApiMode mode, double month_spend);

std::string monthly_cap_refusal_message(double projected, double cap);

}  // namespace korvalune
