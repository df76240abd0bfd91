#pragma once

#include "models/scan.h"

/// The payloads of the engine's events.
namespace korvalune {

/// "scan-queued" and "scan-dequeued".
struct ScanQueueEvent {
    std::string scan_id;
    std::string project_id;
    std::string keyword;
    size_t queue_position = 0;  ///< The jobs waiting before it.

    static Record<ScanQueueEvent> record();
};

/// "scan-progress": at the start, after each point, and with the final status.
struct ScanProgress {
    std::string scan_id;
    std::string project_id;
    std::string keyword;
    int32_t completed = 0;
    int32_t total = 0;
    std::optional<ScanResult> current_result;
    ScanStatus status = ScanStatus::Running;
    std::optional<std::string> message;  ///< Why the scan failed.

    static Record<ScanProgress> record();
};

/// "scan-notice": why a scan meant for DataForSEO uses the browser.
struct ScanNotice {
    std::string scan_id;
    std::string project_id;
    std::string reason;

    static Record<ScanNotice> record();
};

/// "report-queued" and "report-dequeued".
struct ReportQueueEvent {
    std::string report_id;
    std::string project_id;
    size_t queue_position = 0;

    static Record<ReportQueueEvent> record();
};

/// "report-progress".
struct ReportProgressEvent {
    std::string report_id;
    std::string stage;
    std::optional<std::string> detail;

    static ReportProgressEvent failed(std::string report_id, std::string error);
    static Record<ReportProgressEvent> record();
};

}  // namespace korvalune
