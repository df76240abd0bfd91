/*
 * Gives the stages of a report job their shared ways to tell of what happens: progress leaves as
 * an event, warnings go to the system log, and blockers gather in the sections. Adding a blocker
 * is the only step here that changes the collection. Collector errors are turned into the reason
 * words that such blockers carry.
 */
#include "reports/pipeline/collection.h"

#include "scanner/events.h"

namespace korvalune {

void Collection::emit_stage(std::string stage, std::optional<std::string> detail) const {
    context.events.emit_event("report-progress",
                              ReportProgressEvent{job.report_id, std::move(stage), std::move(detail)});
}

void Collection::warn(std::string_view event_type, std::string_view description, Json details) const {
    if (quitting.stop_requested()) return;  // Then nothing is wrong with the business.
    details.set("report_id", job.report_id);
    context.db.log(LogCategory::System, LogSeverity::Warning, event_type, description, details);
}

void Collection::add_blocker(ReportCategory section, std::string reason, std::string detail,
                             std::optional<std::string> asset_slot) {
    sections.blockers.push_back(
        {std::string(section_key(section)), std::move(reason), std::move(detail), std::move(asset_slot)});
}

std::optional<std::string> Collection::business_name() const {
    // A failed read counts the same as a missing row, so the caller gets no name rather than an
    // error.
    const std::optional<ReportRecord> report = context.db.get_report(job.report_id).value_or(std::nullopt);
    return report ? std::optional(report->business_name) : std::nullopt;
}

std::string blocker_reason(const CollectorError& error) {
    using Kind = CollectorError::Kind;
    switch (error.kind) {
        case Kind::TargetBlocked:
            return "ssrf_guard";
        case Kind::FetchFailed:
        case Kind::TooManyRedirects:
            return "fetch_failed";
        case Kind::UnexpectedStatus:
            return error.is_turned_away() ? "http_status" : "http_error";
        case Kind::BlockedBySite:
            return "bot_wall";
        case Kind::TimedOut:
            return "timeout";
        // Kinds without a word of their own end here, so a blocker never lacks a reason.
        default:
            return "collection_failed";
    }
}

}  // namespace korvalune
