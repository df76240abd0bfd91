/*
 * Describes the settings record and its two enumerations by the texts they are stored under, and
 * checks the size and form of a logo. Fields that may be missing from stored settings are marked,
 * so that a record written with fewer keys can still be read. The logo check stands apart from the
 * record: reading settings does not run it here.
 */
#include "models/settings.h"

namespace korvalune {

Enumeration enumeration(CloseAction) {
    return {
        "CloseAction", {"ask", "tray", "quit"}, "What Korvalune does when the user closes the main window."};
}

// The last list explains the values one by one, in the same order as the texts before it, so a new
// action needs an entry at the same place in the enum and in both lists.
Enumeration enumeration(MissedScheduleAction) {
    return {"MissedScheduleAction",
            {"ask", "run", "skip"},
            "What happens to a scheduled scan that came due while Korvalune was\n"
            "closed (or the computer asleep) for longer than the grace window.\n"
            "Persisted in `settings.missed_schedule_action`.",
            {"Show the missed scans and let the user run or skip them.",
             "Run each missed schedule once, shortly after launch.",
             "Skip it; the next occurrence runs as scheduled."}};
}

// A new setting that is not an optional member needs `defaulted()`, as settings stored earlier
// lack its key. Optional members such as `white_label_logo` and the contact fields go without the
// mark.
Record<AppSettings> AppSettings::record() {
    return {"AppSettings",
            {
                field("chrome_path", &AppSettings::chrome_path),
                field("download_path", &AppSettings::download_path),
                field("default_grid_size", &AppSettings::default_grid_size),
                field("default_grid_spacing", &AppSettings::default_grid_spacing),
                field("min_delay_ms", &AppSettings::min_delay_ms),
                field("max_delay_ms", &AppSettings::max_delay_ms),
                field("concurrency", &AppSettings::concurrency),
                field("map_theme", &AppSettings::map_theme),
                field("auto_export_image", &AppSettings::auto_export_image),
                field("ignore_sponsored", &AppSettings::ignore_sponsored),
                field("default_grid_shape", &AppSettings::default_grid_shape),
                field("mcp_token", &AppSettings::mcp_token),
                field("close_action", &AppSettings::close_action).defaulted(),
                field("dataforseo_enabled", &AppSettings::dataforseo_enabled).defaulted(),
                field("dataforseo_mode", &AppSettings::dataforseo_mode).defaulted(),
                field("keep_last_scans_per_keyword", &AppSettings::keep_last_scans_per_keyword).defaulted(),
                field("map_logo_mode", &AppSettings::map_logo_mode).defaulted(),
                field("white_label_logo", &AppSettings::white_label_logo),
                field("report_contact_name", &AppSettings::report_contact_name),
                field("report_contact_phone", &AppSettings::report_contact_phone),
                field("report_contact_url", &AppSettings::report_contact_url),
                field("dataforseo_monthly_cap_usd", &AppSettings::dataforseo_monthly_cap_usd),
                field("notify_scan_finished", &AppSettings::notify_scan_finished).defaulted(),
                field("missed_schedule_action", &AppSettings::missed_schedule_action).defaulted(),
                field("date_format", &AppSettings::date_format).defaulted(),
                field("time_format", &AppSettings::time_format).defaulted(),
                field("distance_unit", &AppSettings::distance_unit).defaulted(),
                field("week_start", &AppSettings::week_start).defaulted(),
            }};
}

bool is_usable_logo(std::string_view data_url) {
    // Base64 turns 3 bytes into 4 characters, so 1 MiB, which is 1,048,576 bytes, takes 349,526
    // groups or 1,398,104 characters. That leaves 61 for the prefix, of which
    // "data:image/png;base64," uses 22.
    constexpr size_t max_bytes = 1'398'165;  // That file in Base64, and its prefix.
    // Looks at the start and the length of the text and decodes nothing. A text of exactly
    // `max_bytes` passes, and the prefix must be in lower case.
    return data_url.starts_with("data:image/") && data_url.size() <= max_bytes;
}

}  // namespace korvalune
