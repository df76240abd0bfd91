#pragma once

#include "base/record.h"

namespace korvalune {

/// From this many browser scans in a day on, further ones use a single tab. None is ever refused.
inline constexpr int64_t daily_soft_limit = 40;
/// Up to this many the day's health is "green".
inline constexpr int64_t daily_comfortable_limit = 30;

struct DailyScanInfo {
    int64_t today_count = 0;
    int64_t soft_limit = daily_soft_limit;
    bool guardrail_active = false;
    std::string health;  ///< "green", "yellow" or "red".

    static Record<DailyScanInfo> record();
};

DailyScanInfo daily_scan_info(int64_t today_count);

}  // namespace korvalune
