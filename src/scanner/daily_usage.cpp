/*
 * Turns a day's count of browser scans into a summary with a colour and a guardrail flag; it keeps
 * no state and does no counting.
 */
#include "scanner/daily_usage.h"

namespace korvalune {
namespace {

const char* health_of(int64_t today_count) {
    // A count of 40 is still yellow although the guardrail is already on; red starts at 41, and
    // yellow at 31.
    if (today_count > daily_soft_limit) return "red";
    return today_count > daily_comfortable_limit ? "yellow" : "green";
}

}  // namespace

Record<DailyScanInfo> DailyScanInfo::record() {
    return {"DailyScanInfo",
            {
                field("today_count", &DailyScanInfo::today_count),
                field("soft_limit", &DailyScanInfo::soft_limit),
                field("guardrail_active", &DailyScanInfo::guardrail_active),
                field("health", &DailyScanInfo::health),
            }};
}

DailyScanInfo daily_scan_info(int64_t today_count) {
    return {.today_count = today_count,
            .guardrail_active = today_count >= daily_soft_limit,
            .health = health_of(today_count)};
}

}  // namespace korvalune
