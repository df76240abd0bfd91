#include "base/log.h"
#include "base/text.h"
#include "reports/collectors/gbp.h"
#include "reports/pipeline/collection.h"
#include "reports/pipeline/listings.h"

namespace korvalune {
namespace {

/// None when the scan's first listing of the business says nothing about it.
std::optional<GoogleProfileSection> feed_base_gbp(const Collection& collection) {
    const std::vector<BusinessResult> listings = listings_of(collection.results, collection.job.place_id);
    if (listings.empty()) return std::nullopt;
    const GoogleProfileSection base{
        .rating = listings.front().rating,
        .review_count = listings.front().review_count,
        .primary_category = non_blank(listings.front().category),
        .address = non_blank(listings.front().address),
        .collected_at = collection.collected_at,
        .source = "scan data (panel unavailable)",
    };
    if (!base.rating && !base.review_count && !base.primary_category && !base.address) return std::nullopt;
    return base;
}

GoogleProfileSection merge_panel_into_feed(const GoogleProfileSection& base, GoogleProfileSection panel) {
    if (!panel.rating) panel.rating = base.rating;
    if (!panel.review_count) panel.review_count = base.review_count;
    if (!panel.primary_category) panel.primary_category = base.primary_category;
    if (!panel.address) panel.address = base.address;
    panel.source = "scan data + Google Maps panel";
    return panel;
}

std::optional<GoogleProfileSection> read_panel(const Collection& collection, Page& page) {
    const std::string url = canonical_panel_url(collection.context.urls.maps, collection.job.place_id);
    auto panel = collect_gbp(page, url, collection.collected_at, collection.context.clock);
    if (panel) return std::move(*panel);

    const std::string& id = collection.job.report_id;
    const std::string error = panel.error().text();
    print_diagnostic("[ReportQueue] GBP panel collection degraded for {} (tried {}): {}", id, url, error);
    collection.warn(
        "report_gbp_degraded",
        fmt::format("Google Business Profile panel collection degraded for report {} (tried {}): {}", id, url,
                    error),
        Json::object({{"error", error}, {"panel_url", url}}));
    return std::nullopt;
}

}  // namespace

void collect_profile(Collection& collection, Page* page) {
    const std::optional<GoogleProfileSection> base = feed_base_gbp(collection);
    const std::optional<GoogleProfileSection> panel = page ? read_panel(collection, *page) : std::nullopt;
    collection.sections.google_profile =
        base && panel
            ? merge_panel_into_feed(*base, *panel)
            : panel.value_or(base.value_or(GoogleProfileSection::not_assessed(collection.collected_at)));
}

}  // namespace korvalune
