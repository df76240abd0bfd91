/*
 * Fills the Google profile section from two sources: the first listing of the business in the scan
 * and, when a browser page is given, the place panel read through it. The panel is checked against
 * the wanted business before anything is merged. The section ends as the merge, as either source
 * alone, or as not assessed.
 */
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
    // A base without facts would pass for an assessed profile, so the listing has to give at least
    // one of these four.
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

void log_degraded(const Collection& collection, const std::string& url, const std::string& error) {
    const std::string& id = collection.job.report_id;
    print_diagnostic("[ReportQueue] GBP panel collection degraded for {} (tried {}): {}", id, url, error);
    collection.warn(
        "report_gbp_degraded",
        fmt::format("Google Business Profile panel collection degraded for report {} (tried {}): {}", id, url,
                    error),
        Json::object({{"error", error}, {"panel_url", url}}));
}

/// The place page, or none when it cannot be read.
std::optional<PlacePanel> read_panel(const Collection& collection, Page& page, const std::string& url) {
    Collected<PlacePanel> panel = collect_gbp(page, url, collection.collected_at, collection.context.clock);
    if (panel) return std::move(*panel);
    log_degraded(collection, url, panel.error().text());
    return std::nullopt;
}

}  // namespace

void collect_profile(Collection& collection, Page* page) {
    const std::optional<GoogleProfileSection> base = feed_base_gbp(collection);
    const std::string url = canonical_panel_url(collection.context.urls.maps, collection.job.place_id);
    const std::optional<PlacePanel> panel = page ? read_panel(collection, *page, url) : std::nullopt;
    GoogleProfileSection& profile = collection.sections.google_profile;
    // Reached both without a page and after a failed read; only the failed read has logged a
    // warning.
    if (!panel) {
        profile = base.value_or(GoogleProfileSection::not_assessed(collection.collected_at));
        return;
    }
    // A profile of another business is worse than none: none of it is kept, and the reader learns why.
    const ProfileSubject wanted{collection.job.place_id, collection.business_name().value_or("")};
    if (const std::optional<std::string> other = other_business(*panel, wanted)) {
        log_degraded(collection, url, *other);
        collection.add_blocker(ReportCategory::GoogleProfile, "other_business", *other);
        // The listing's facts are dropped too, although they were found by place id.
        profile = GoogleProfileSection::not_assessed(collection.collected_at);
        return;
    }
    // Without a base, the panel's own `source` text stands.
    profile = base ? merge_panel_into_feed(*base, panel->profile) : panel->profile;
}

}  // namespace korvalune
