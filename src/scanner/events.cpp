/*
 * Names the fields of the events that tell of queued and running scans and reports. Each record
 * pairs a quoted name with a member, so renaming a member leaves the quoted name as it was, while
 * changing the quoted name changes what a receiver has to look for.
 */
#include "scanner/events.h"

namespace korvalune {

Record<ScanQueueEvent> ScanQueueEvent::record() {
    return {"ScanQueueEvent",
            {
                field("scan_id", &ScanQueueEvent::scan_id),
                field("project_id", &ScanQueueEvent::project_id),
                field("keyword", &ScanQueueEvent::keyword),
                field("queue_position", &ScanQueueEvent::queue_position),
            }};
}

// The message is left out when there is none. The current result has no such mark, so the two are
// not handled alike.
Record<ScanProgress> ScanProgress::record() {
    return {"ScanProgress",
            {
                field("scan_id", &ScanProgress::scan_id),
                field("project_id", &ScanProgress::project_id),
                field("keyword", &ScanProgress::keyword),
                field("completed", &ScanProgress::completed),
                field("total", &ScanProgress::total),
                field("current_result", &ScanProgress::current_result),
                field("status", &ScanProgress::status),
                field("message", &ScanProgress::message).omitted_when_none(),
            }};
}

Record<ScanNotice> ScanNotice::record() {
    return {"ScanNotice",
            {
                field("scan_id", &ScanNotice::scan_id),
                field("project_id", &ScanNotice::project_id),
                field("reason", &ScanNotice::reason),
            }};
}

// Has the shape of the scan queue event, but with a report id and without a keyword.
Record<ReportQueueEvent> ReportQueueEvent::record() {
    return {"ReportQueueEvent",
            {
                field("report_id", &ReportQueueEvent::report_id),
                field("project_id", &ReportQueueEvent::project_id),
                field("queue_position", &ReportQueueEvent::queue_position),
            }};
}

Record<ReportProgressEvent> ReportProgressEvent::record() {
    return {"ReportProgressEvent",
            {
                field("report_id", &ReportProgressEvent::report_id),
                field("stage", &ReportProgressEvent::stage),
                field("detail", &ReportProgressEvent::detail),
            }};
}

// A failure is an ordinary progress event with the stage "failed" and the error text as its
// detail. The values are matched by position, so they must stay in this order.
ReportProgressEvent ReportProgressEvent::failed(std::string report_id, std::string error) {
    return {std::move(report_id), "failed", std::move(error)};
}

}  // namespace korvalune
