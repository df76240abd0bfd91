/*
 * Turns the measured sections of a report into rows of label, value and CSS class, one table for
 * each category. `detail_rows` picks the builder for a category, and the builder hands its figures
 * to small row helpers. Those helpers keep apart a value that was not measured, one that was
 * measured and found missing, and one that is present, testing in that order. Numeric grades come
 * from fixed limits applied to the raw figure, while the text beside them is rounded or shortened.
 * No state is kept between calls.
 */
#include "reports/render/detail_rows.h"

#include "base/text.h"
#include "reports/render/formatting.h"

namespace korvalune {
namespace {

using Rows = std::vector<DetailRow>;
using OptionalText = std::optional<std::string>;

constexpr char good[] = "v-ok";
constexpr char doubtful[] = "v-warn";
constexpr char bad[] = "v-bad";

constexpr size_t short_text = 120;
constexpr size_t usual_text = 160;
constexpr size_t long_text = 200;

// Both limits are inclusive and `good_from` is tested first, so it must be the higher one. With 85
// and 60, a value of 85 is good, 84.9 is doubtful and 59.9 is bad.
const char* grade_at_least(double value, double good_from, double doubtful_from) {
    return value >= good_from ? good : value >= doubtful_from ? doubtful : bad;
}

// Negating all three numbers turns "at most" into "at least" and keeps the limits inclusive.
// Against 2500 and 4000, a value of 2500 becomes -2500 >= -2500 and is good, while 4001 is bad.
const char* grade_at_most(double value, double good_up_to, double doubtful_up_to) {
    return grade_at_least(-value, -good_up_to, -doubtful_up_to);
}

// Uses the neutral class, so that a value nobody measured is not coloured as a failure.
DetailRow unknown_row(const char* label) {
    return {label, "Unknown", unmeasured_class};
}

// Fits only flags where true is the desirable answer, because true is coloured good and false bad.
// An empty flag is unknown, not "No".
DetailRow flag_row(const char* label, std::optional<bool> flag) {
    if (!flag) return unknown_row(label);
    return {label, *flag ? "Yes" : "No", *flag ? good : bad};
}

// An absent text was not measured, while one of white space alone was measured and found blank,
// which is bad. A text that is present gets no grade, since only its existence is judged here.
DetailRow opt_text_row(const char* label, const OptionalText& text, const char* when_blank = "Not set",
                       size_t limit = usual_text) {
    if (!text) return unknown_row(label);
    if (trim(*text).empty()) return {label, when_blank, bad};
    return {label, truncate(*text, limit)};
}

// A size that is absent or 0 leaves only the number of points. Every shape other than hexagon and
// circle is written as a square, so size 7 starts with "7 × 7".
std::string describe_grid(const MapVisibilitySection& map) {
    const uint32_t size = map.grid_size.value_or(0);
    const std::string points = counted(map.total_points, "point");
    if (size == 0) return points;
    if (map.grid_shape == GridShape::Hexagon) return fmt::format("Hexagon {} ({})", size, points);
    if (map.grid_shape == GridShape::Circle) return fmt::format("Circle {} ({})", size, points);
    return fmt::format("{0} × {0} ({1})", size, points);
}

Rows map_rows(const MapVisibilitySection& map) {
    // This return also keeps `total_points` from being zero in the division below.
    if (map.total_points == 0) return {{"Status", "No grid scan data was collected", unmeasured_class}};
    // The percentage is passed in because the two callers get it differently: the found share is
    // worked out here, the top 3 share comes ready from the section.
    const auto share = [&](uint32_t count, double percent) {
        return fmt::format("{} of {} ({}%)", count, counted(map.total_points, "point"), fmt_int(percent));
    };
    // The cast makes this a floating-point division; in whole numbers, any share short of every
    // point would come out as 0. With 30 of 49 points found it gives 61.2, shown as "61%" and
    // graded doubtful.
    const double found_pct = static_cast<double>(map.found_points) / map.total_points * 100;
    Rows rows{
        {"Grid scan", describe_grid(map)},
        {"Appears in", share(map.found_points, found_pct), grade_at_least(found_pct, 85, 60)},
        {"Top 3 in", share(map.top3_count, map.top3_pct), grade_at_least(map.top3_pct, 33, 10)},
        map.avg_rank
            ? DetailRow{"Average position", "#" + fmt1(*map.avg_rank), grade_at_most(*map.avg_rank, 5, 10)}
            : DetailRow{"Average position", "Not found in any point", bad},
    };
    // Both ranks share one value, so the row needs both and is left out otherwise.
    if (map.best_rank && map.worst_rank) {
        rows.push_back({"Best / worst position", fmt::format("#{} / #{}", *map.best_rank, *map.worst_rank)});
    }
    return rows;
}

// A list that was not read is unknown, while an empty one is a failure. Exactly one category is
// doubtful, and two or more carry no grade. The names are joined before the cut, so the limit
// applies to the whole list.
DetailRow categories_row(const GoogleProfileSection& profile) {
    constexpr char label[] = "Categories";
    if (!profile.categories) return unknown_row(label);
    if (profile.categories->empty()) return {label, "None listed", bad};
    return {label, truncate(join(*profile.categories, ", "), usual_text),
            profile.categories->size() == 1 ? doubtful : ""};
}

// Whether hours exist and on how many days are separate answers. Plain "Set" covers hours whose
// days cannot be counted.
DetailRow hours_row(const GoogleProfileSection& profile) {
    constexpr char label[] = "Opening hours";
    const std::optional<bool> is_set = profile.has_hours();
    if (!is_set) return unknown_row(label);
    if (!*is_set) return {label, "No hours set", bad};
    const std::optional<size_t> days = profile.hours_days();
    return {label, days ? "Set for " + counted(*days, "day") : "Set"};
}

// Rating and review count drop out of the table when absent, whereas the other rows stay and say
// "Unknown".
Rows profile_rows(const GoogleProfileSection& profile) {
    Rows rows{flag_row("Claimed and verified", profile.claimed)};
    if (profile.rating) rows.push_back({"Rating", fmt1(*profile.rating)});
    if (profile.review_count) rows.push_back({"Reviews", thousands(*profile.review_count)});
    rows.push_back(categories_row(profile));
    rows.push_back(opt_text_row("Phone", profile.phone));
    rows.push_back(opt_text_row("Address", profile.address));
    rows.push_back(opt_text_row("Website", profile.website_url));
    rows.push_back(hours_row(profile));
    rows.push_back(opt_text_row("Description", profile.description, "No description", long_text));
    return rows;
}

// Shared by the local and the lab measurement, which differ in the method and in what the response
// time covers, so the caller names both. An absent figure drops its row; the method row is always
// there. Layout shift needs three decimals because its limits are so small: 0.1004 prints as
// "0.100" and is still doubtful.
Rows timing_rows(const char* method, std::optional<double> lcp_ms, std::optional<double> cls,
                 const char* response_label, std::optional<double> ttfb_ms) {
    Rows rows{{"Measurement", method}};
    if (lcp_ms)
        rows.push_back(
            {"Largest Contentful Paint", fmt_int(*lcp_ms) + " ms", grade_at_most(*lcp_ms, 2500, 4000)});
    if (cls)
        rows.push_back(
            {"Cumulative Layout Shift", fmt::format("{:.3f}", *cls), grade_at_most(*cls, 0.1, 0.25)});
    if (ttfb_ms)
        rows.push_back({response_label, fmt_int(*ttfb_ms) + " ms", grade_at_most(*ttfb_ms, 400, 800)});
    return rows;
}

// A fallback measurement changes the wording of the method, response and size rows, but not the
// limits they are graded by. The size limits are decimal: 2,000,000 bytes is still good and
// 4,000,000 still doubtful.
Rows local_speed_rows(const LocalMeasurement& local, bool is_fallback) {
    Rows rows = timing_rows(
        is_fallback ? speed_fallback_source : "Local browser load (throttled)", local.lcp_ms, local.cls,
        is_fallback ? "Server response (all hops)" : "Server response time", local.ttfb_ms);
    if (local.transfer_bytes) {
        const auto bytes = static_cast<double>(*local.transfer_bytes);
        rows.push_back({is_fallback ? "HTML document size" : "Page weight",
                        transfer_size_text(*local.transfer_bytes), grade_at_most(bytes, 2e6, 4e6)});
    }
    return rows;
}

// The performance score is graded upwards, unlike the timings: 90 is good, 89 and 50 are doubtful,
// 49 is bad.
Rows lab_speed_rows(const PsiMeasurement& lab) {
    Rows rows =
        timing_rows("PageSpeed Insights (lab)", lab.lcp_ms, lab.cls, "Server response time", lab.ttfb_ms);
    if (const auto score = lab.performance_score) {
        rows.push_back(
            {"PageSpeed performance score", fmt::format("{} / 100", *score), grade_at_least(*score, 90, 50)});
    }
    rows.push_back(flag_row("Real-user (field) data available", lab.field_data_present));
    return rows;
}

Rows speed_rows(const WebsiteSpeedSection& speed) {
    // Must come first, because both lines below dereference the optional measurement.
    if (!speed.measurement) return {{"Measurement", "Not assessed", unmeasured_class}};
    if (const auto* lab = std::get_if<PsiMeasurement>(&*speed.measurement)) return lab_speed_rows(*lab);
    // `std::get` throws if the variant holds anything but a `LocalMeasurement`, so a further kind
    // of measurement needs its own branch above this line.
    return local_speed_rows(std::get<LocalMeasurement>(*speed.measurement), speed.is_fallback());
}

DetailRow meta_description_row(const OptionalText& description) {
    constexpr char label[] = "Meta description";
    if (!description) return unknown_row(label);
    if (trim(*description).empty()) return {label, "Missing", bad};
    // The length is that of the whole description, not of the excerpt. One of 170 characters shows
    // its first 120, reports 170 and is doubtful; exactly 160 has no grade.
    const size_t length = count_characters(*description);
    return {label, fmt::format("“{}” ({})", truncate(*description, short_text), counted(length, "char")),
            length > 160 ? doubtful : ""};
}

// The count alone decides between unknown, bad and ungraded; more than one heading is not marked
// down. The heading's text is added only when there is some to quote.
DetailRow heading_row(const ContentSeoSection& content) {
    constexpr char label[] = "H1 heading";
    if (!content.h1_count) return unknown_row(label);
    if (*content.h1_count == 0) return {label, "None found", bad};
    if (!non_blank(content.h1_text)) return {label, std::to_string(*content.h1_count)};
    return {label, fmt::format("{} — “{}”", *content.h1_count, truncate(*content.h1_text, short_text))};
}

/// Names the tag that is missing, as soon as one is known to be.
DetailRow open_graph_row(const ContentSeoSection& content) {
    constexpr char label[] = "Open Graph tags";
    // Comparing an optional with false holds only when it contains false, so an unread tag does
    // not count as missing. A known gap outranks an unknown one: title false and image unread
    // gives "Title tag missing", while title true and image unread gives "Unknown".
    const bool lacks_title = content.has_og_title == false;
    const bool lacks_image = content.has_og_image == false;
    if (lacks_title && lacks_image) return flag_row(label, false);
    if (lacks_title) return {label, "Title tag missing", bad};
    if (lacks_image) return {label, "Image tag missing", bad};
    if (!content.has_og_title || !content.has_og_image) return unknown_row(label);
    return flag_row(label, true);
}

/// Names the one of the two that is missing, where the section tells which.
DetailRow profile_details_row(const ContentSeoSection& content) {
    constexpr char label[] = "Profile's phone and address on the page";
    const bool lacks_phone = content.phone_on_page == false;
    const bool lacks_address = content.address_on_page == false;
    // The inequality is true when exactly one of the two is known to be missing. If both are, or
    // neither is known to be, the row falls back to a plain "No". When `nap_consistent` is not
    // false, the separate flags are ignored.
    if (content.nap_consistent == false && lacks_phone != lacks_address)
        return {label, lacks_phone ? "Phone missing" : "Address missing", bad};
    return flag_row(label, content.nap_consistent);
}

DetailRow word_count_row(std::optional<uint32_t> words) {
    constexpr char label[] = "Word count";
    if (!words) return unknown_row(label);
    return {label, thousands(*words), grade_at_least(*words, 600, 300)};
}

// The longer text explains a "No", so it needs a flag known to be false and a type to quote.
// Comparing with `!= false` lets both true and unread flags through to the ordinary row.
DetailRow local_business_row(const ContentSeoSection& content) {
    constexpr char label[] = "LocalBusiness structured data";
    if (content.has_localbusiness_schema != false || !content.unknown_schema_type) {
        return flag_row(label, content.has_localbusiness_schema);
    }
    return {
        label,
        fmt::format("No: “{}” is not a schema.org type", truncate(*content.unknown_schema_type, short_text)),
        bad};
}

// Always nine rows: each helper answers an unread value with "Unknown" instead of dropping its
// row.
Rows content_rows(const ContentSeoSection& content) {
    return {
        opt_text_row("Page title", content.title),
        meta_description_row(content.meta_description),
        heading_row(content),
        local_business_row(content),
        flag_row("Canonical URL set", content.has_canonical),
        open_graph_row(content),
        flag_row("Mobile zoom allowed", content.viewport_ok),
        profile_details_row(content),
        word_count_row(content.word_count),
    };
}

// `retired_analytics_only` is tested before `has_analytics`, so a site with nothing but the
// retired product is graded bad whatever the second flag says.
Rows conversion_rows(const ConversionTrackingSection& conversion) {
    return {
        flag_row("Tap-to-call link", conversion.has_click_to_call),
        conversion.retired_analytics_only == true
            ? DetailRow{"Analytics installed", "Only Universal Analytics (retired)", bad}
            : flag_row("Analytics installed", conversion.has_analytics),
        flag_row("Ad / retargeting pixel", conversion.has_pixel),
        flag_row("Booking or contact path", conversion.has_booking_or_contact),
    };
}

// Mixed content overrides a good HTTPS flag; when it is false or unread, that flag decides. One
// redirect flag serves both directions, so the label has to follow which form of the address the
// site itself uses.
Rows trust_rows(const TrustSecuritySection& trust) {
    return {
        trust.mixed_content == true
            ? DetailRow{"Loads over HTTPS", "Yes, but with files over plain HTTP", bad}
            : flag_row("Loads over HTTPS", trust.https),
        flag_row(trust.is_www_site() ? "Address without www redirects to it" : "www redirects to main domain",
                 trust.www_redirects),
        flag_row("SPF email record", trust.spf),
        flag_row("DMARC email record", trust.dmarc),
    };
}

Rows ai_readiness_rows(const AiReadinessSection& ai) {
    // True only when the file is known to be absent. Nothing then restricts crawlers, so the first
    // row is good without looking at `ai_crawlers_allowed`.
    const bool lacks_robots = ai.robots_txt_found == false;
    Rows rows{
        lacks_robots ? DetailRow{"AI crawlers allowed", "Yes (no robots.txt)", good}
                     : flag_row("AI crawlers allowed by robots.txt", ai.ai_crawlers_allowed),
        flag_row("Machine-readable structured data", ai.structured_data),
        flag_row("llms.txt published", ai.llms_txt),
    };
    // The address may be known although no file was found there, in which case the row says so
    // instead of printing the address.
    if (ai.robots_url)
        rows.push_back({"robots.txt", lacks_robots ? "None found" : truncate(*ai.robots_url, short_text)});
    return rows;
}

}  // namespace

std::vector<DetailRow> detail_rows(ReportCategory category, const ReportSections& sections) {
    // There is no default case, so a compiler can warn when a new category is not handled.
    switch (category) {
        case ReportCategory::MapVisibility:
            return map_rows(sections.map_visibility);
        case ReportCategory::GoogleProfile:
            return profile_rows(sections.google_profile);
        case ReportCategory::WebsiteSpeed:
            return speed_rows(sections.website_speed);
        case ReportCategory::ContentSeo:
            return content_rows(sections.content_seo);
        case ReportCategory::ConversionTracking:
            return conversion_rows(sections.conversion_tracking);
        case ReportCategory::TrustSecurity:
            return trust_rows(sections.trust_security);
        case ReportCategory::AiReadiness:
            return ai_readiness_rows(sections.ai_readiness);
    }
    // Reached only by a value that matches no case, which gets an empty table.
    return {};
}

}  // namespace korvalune
