/*
 * Repairs a settings record field by field, with no way to fail. sanitize_settings works on its
 * own copy, which the helpers change in place. Their inner order matters, since a later value may
 * depend on one already repaired.
 */
#include "commands/settings_rules.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/text.h"
#include "exports/export_folder.h"
#include "net/url.h"
#include "reports/agent/extras_rules.h"

namespace korvalune {
namespace {

/// By concurrency, from 1: the more searches run at once, the longer each must pause.
constexpr std::array<uint64_t, 3> delay_floors_ms = {2000, 3000, 4500};
// The least distance between the shortest and the longest delay.
constexpr uint64_t min_delay_spread_ms = 1000;
constexpr int64_t max_scans_kept = 100;

/// The first choice is the default.
void keep_one_of(std::string& word, std::initializer_list<std::string_view> choices) {
    if (std::ranges::find(choices, word) == choices.end()) word = *choices.begin();
}

// With concurrency 5, a minimum of 1000 and a maximum of 2000, the result is 3, 4500 and 5500.
void sanitize_pace(AppSettings& settings) {
    // Must come first, as the next line uses concurrency - 1 as an index. The upper bound is the
    // number of floors, so the two stay in step.
    settings.concurrency = std::clamp<int32_t>(settings.concurrency, 1, delay_floors_ms.size());
    settings.min_delay_ms = std::max(settings.min_delay_ms, delay_floors_ms[settings.concurrency - 1]);
    // Near the top of the range the spread shrinks, so that the sum below cannot wrap round to a
    // small number.
    const uint64_t spread = std::min(min_delay_spread_ms, UINT64_MAX - settings.min_delay_ms);
    settings.max_delay_ms = std::max(settings.max_delay_ms, settings.min_delay_ms + spread);
}

void sanitize_logo(AppSettings& settings) {
    std::optional<std::string>& logo = settings.white_label_logo;
    if (logo && !is_usable_logo(*logo)) logo.reset();
    keep_one_of(settings.map_logo_mode, {"default", "hidden", "custom"});
    // Runs after both repairs above, because "custom" makes sense only with a logo that was kept.
    if (!logo && settings.map_logo_mode == "custom") settings.map_logo_mode = "default";
}

void sanitize_capped_field(std::optional<std::string>& text) {
    text = non_blank(text);
    // The limit counts characters while resize takes bytes, hence the size of the shortened text.
    if (text) text->resize(first_characters(*text, max_contact_characters).size());
}

void sanitize_contact(AppSettings& settings) {
    sanitize_capped_field(settings.report_contact_name);
    sanitize_capped_field(settings.report_contact_phone);
    sanitize_capped_field(settings.report_contact_url);
    // Tested after the cut, since a shortened address may no longer parse.
    const Result<Url> url = Url::parse(settings.report_contact_url.value_or(""));
    if (!url || !url->is_http()) settings.report_contact_url.reset();
}

}  // namespace

AppSettings sanitize_settings(AppSettings settings) {
    sanitize_pace(settings);
    sanitize_logo(settings);
    sanitize_contact(settings);
    keep_one_of(settings.dataforseo_mode, {"live", "priority", "standard"});
    keep_one_of(settings.date_format, {"system", "mdy", "dmy", "ymd"});
    keep_one_of(settings.time_format, {"system", "12h", "24h"});
    keep_one_of(settings.distance_unit, {"metric", "imperial"});
    keep_one_of(settings.week_start, {"sunday", "monday"});
    settings.keep_last_scans_per_keyword =
        std::clamp<int64_t>(settings.keep_last_scans_per_keyword, 0, max_scans_kept);
    settings.download_path = sanitize_export_root(settings.download_path);
    std::optional<double>& cap = settings.dataforseo_monthly_cap_usd;
    // NaN needs the isfinite test because NaN < 0 is false. A cap of 0 is kept and differs from
    // none.
    if (cap && (!std::isfinite(*cap) || *cap < 0)) cap.reset();
    return settings;
}

}  // namespace korvalune
