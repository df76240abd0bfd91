#pragma once

#include "base/record.h"

namespace korvalune {

enum class ReportKind { Prospect, Client };
Enumeration enumeration(ReportKind);

/// Only ever moves forward.
enum class ReportStatus { Queued, Collecting, Complete, Failed };
Enumeration enumeration(ReportStatus);

/// One stored report. What its JSON texts hold is described in reports/model.
struct ReportRecord {
    std::string id;
    ReportKind kind = ReportKind::Prospect;
    std::string project_id;
    std::string scan_id;
    std::string place_id;
    std::string business_name;
    ReportStatus status = ReportStatus::Queued;
    std::optional<std::string> sections_json;
    std::optional<std::string> score_json;
    std::optional<uint32_t> score_version;
    std::optional<std::string> error;
    std::string created_at;
    std::string updated_at;
    /// The scan's keyword, spacing and end as they were when the report was made; absent on reports made
    /// before reports kept them, whose scan was already gone.
    std::optional<std::string> scan_keyword;
    std::optional<double> grid_spacing_meters;
    std::optional<std::string> scan_completed_at;

    static Record<ReportRecord> record();
};

/// A report as a list shows it.
struct ReportSummary {
    std::string id;
    ReportKind kind = ReportKind::Prospect;
    std::string project_id;
    std::optional<std::string> project_name;
    std::string scan_id;
    std::string place_id;
    std::string business_name;
    ReportStatus status = ReportStatus::Queued;
    std::optional<uint32_t> overall_score;
    std::string created_at;
    std::string updated_at;
    std::optional<std::string> error;

    static Record<ReportSummary> record();
};

}  // namespace korvalune
