#pragma once

#include "models/project.h"

namespace korvalune {

enum class CloseAction { Ask, Tray, Quit };
Enumeration enumeration(CloseAction);

enum class MissedScheduleAction { Ask, Run, Skip };
Enumeration enumeration(MissedScheduleAction);

/// The one settings record; its initial values are those of a first run. DataForSEO's credentials are in
/// the keychain, not here.
struct AppSettings {
    std::optional<std::string> chrome_path;
    std::optional<std::string> download_path;
    int32_t default_grid_size = 7;
    double default_grid_spacing = 1000;
    uint64_t min_delay_ms = 2000;
    uint64_t max_delay_ms = 5000;
    int32_t concurrency = 1;
    std::string map_theme = "dark";
    bool auto_export_image = false;
    bool ignore_sponsored = true;
    GridShape default_grid_shape = GridShape::Square;
    std::optional<std::string> mcp_token;
    CloseAction close_action = CloseAction::Ask;
    bool dataforseo_enabled = false;
    std::string dataforseo_mode = "live";
    int64_t keep_last_scans_per_keyword = 0;  ///< 0 keeps every scan.
    std::string map_logo_mode = "default";
    std::optional<std::string> white_label_logo;  ///< A data URL.
    std::optional<std::string> report_contact_name;
    std::optional<std::string> report_contact_phone;
    std::optional<std::string> report_contact_url;
    std::optional<double> dataforseo_monthly_cap_usd;
    bool notify_scan_finished = true;
    MissedScheduleAction missed_schedule_action = MissedScheduleAction::Ask;
    std::string date_format = "system";
    std::string time_format = "system";
    std::string distance_unit = "metric";
    std::string week_start = "sunday";

    static Record<AppSettings> record();
    bool operator==(const AppSettings&) const = default;
};

/// Whether a text is a data URL of an image of at most 1 MiB.
bool is_usable_logo(std::string_view data_url);

}  // namespace korvalune
