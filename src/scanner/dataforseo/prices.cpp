/*
 * Prices a scan by its mode and checks that price against the account balance or adds it to the
 * month's spend. Both sums start from the per-point price, but the balance margin enters the
 * balance check alone.
 */
#include "scanner/dataforseo/prices.h"

#include <cmath>

namespace korvalune {
namespace {

constexpr double balance_margin = 1.2;

std::string format_money(double amount) {
    const double size = std::abs(amount);
    return fmt::format("{}${:.{}f}", amount < 0 ? "-" : "", size, size < 1 ? 4 : 2);
}

}  // namespace

Enumeration enumeration(ApiMode) {
    return {"ApiMode", {"live", "priority", "standard"}};
}

ApiMode api_mode_of(std::string_view text) {
    return parse_word<ApiMode>(text).value_or(ApiMode::Live);
}

double price_per_point(ApiMode mode) {
    if (mode == ApiMode::Priority) return 0.0012;
    if (mode == ApiMode::Standard) return 0.0006;
    return 0.002;
}

Result<> balance_sufficient(size_t points, ApiMode mode, double balance) {
    // 100 live points need 0.002 * 100 * 1.2 = 0.24 dollars, and a balance of exactly that passes.
    const double needed = price_per_point(mode) * static_cast<double>(points) * balance_margin;
    if (balance >= needed) return {};
    return fail("insufficient DataForSEO account balance ({} remaining, scan needs ~{})",
                format_money(balance), format_money(needed));
}

// With 1.00 spent, 50 points queued and 100 standard points asked for, this gives 1.00 + 0.10 +
// 0.06 = 1.16.
double projected_month_spend(size_t queued_points, size_t points, ApiMode mode, double month_spend) {
    // The modes of the queued scans are not known here, so they count at the highest price.
    return month_spend + static_cast<double>(queued_points) * price_per_point(ApiMode::Live) +
           price_per_point(mode) * static_cast<double>(points);
}

std::string monthly_cap_refusal_message(double projected, double cap) {
    return fmt::format(
        "Monthly DataForSEO spend cap reached: ${:.2f} projected this month (recorded spend plus this scan's "
        "estimate) meets the ${:.2f} cap set in Korvalune. No tasks were submitted.",
        projected, cap);
}

}  // namespace korvalune
