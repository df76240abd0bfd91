/*
 * Judges page speed by four figures, each graded against fixed limits; a figure that is absent
 * gives a finding that is not assessed. figures_of first brings either kind of measurement into
 * one shape, so the rules need not know which kind it was. Whether the section is a fallback
 * changes the wording of two findings but none of the limits. Assessed findings keep their advice
 * even when they pass, because they are built with advised_finding.
 */
#include "reports/model/rules/rules.h"

namespace korvalune::rules {
namespace {

/// The figures that are judged, whichever way they were measured.
LocalMeasurement figures_of(const WebsiteSpeedSection& speed) {
    if (!speed.measurement) return {};
    if (const auto* lab = std::get_if<PsiMeasurement>(&*speed.measurement)) {
        return {.lcp_ms = lab->lcp_ms, .cls = lab->cls, .ttfb_ms = lab->ttfb_ms};
    }
    // std::get throws if the variant holds another type, so a new kind of measurement needs its
    // own branch above.
    return std::get<LocalMeasurement>(*speed.measurement);
}

Finding largest_paint(std::optional<double> lcp_ms) {
    constexpr auto id = "speed_lcp";
    if (!lcp_ms) return not_assessed(id);
    // The unrounded figure is graded: 2500.4 ms is written as "2500 ms" but already warns.
    return advised_finding(
        id, grade_at_most(*lcp_ms, 2500, 4000), fmt::format("LCP {:.0f} ms.", *lcp_ms),
        "Speed up your largest visible content: compress and correctly size your hero image, "
        "preload it, and trim render blocking scripts to load the page faster.");
}

Finding layout_shift(std::optional<double> cls) {
    constexpr auto id = "speed_cls";
    if (!cls) return not_assessed(id);
    // A shift of exactly 0.1 passes and one of exactly 0.25 warns; the third decimal shows most
    // values just past a limit as different from it.
    return advised_finding(
        id, grade_at_most(*cls, 0.1, 0.25), fmt::format("CLS {:.3f}.", *cls),
        "Reserve space for images, ads, and embedded content so the page stops jumping around "
        "while it loads.");
}

Finding server_response(std::optional<double> ttfb_ms, bool is_fallback) {
    constexpr auto id = "speed_ttfb";
    if (!ttfb_ms) return not_assessed(id);
    return advised_finding(
        id, grade_at_most(*ttfb_ms, 400, 800),
        fmt::format("Server response {:.0f} ms{}.", *ttfb_ms, is_fallback ? " across all redirect hops" : ""),
        "Add caching for returning visitors and use a CDN so your server answers the first "
        "request faster.");
}

Finding page_weight(std::optional<uint64_t> transfer_bytes, bool is_fallback) {
    constexpr auto id = "speed_page_weight";
    if (!transfer_bytes) return not_assessed(id);
    const auto bytes = static_cast<double>(*transfer_bytes);
    // The limits are decimal: 2,000,000 bytes pass and 2,000,001 warn.
    return advised_finding(id, grade_at_most(bytes, 2e6, 4e6),
                           fmt::format("{} {}.", is_fallback ? "HTML document is" : "Page transfers",
                                       transfer_size_text(*transfer_bytes)),
                           "Shrink the page: convert images to WebP, lazy load anything below the fold, and "
                           "remove unused scripts to cut total download size.");
}

}  // namespace

std::vector<Finding> judge(const WebsiteSpeedSection& speed) {
    const LocalMeasurement figures = figures_of(speed);
    return {largest_paint(figures.lcp_ms), layout_shift(figures.cls),
            server_response(figures.ttfb_ms, speed.is_fallback()),
            page_weight(figures.transfer_bytes, speed.is_fallback())};
}

}  // namespace korvalune::rules
