/*
 * Holds the fixed table that gives each check its id, label, weight, category and severity, and
 * looks up a row by its id. The map and profile rules name their checks by the same ids as string
 * literals, so an id has to change in both places together; the compiler does not notice a
 * mismatch. Finding::with_status copies a row's texts, category and severity into a finding, but
 * not its weight.
 */
#include "reports/model/checks.h"

#include <algorithm>
#include <stdexcept>

namespace korvalune {

using enum ReportCategory;
using enum FindingSeverity;

// The length stands here and in the header and must match the rows: a row too many does not
// compile, and a row too few leaves a last entry with an empty id and weight 0. Weights count
// within their category: those of GoogleProfile add up to 41, of which a failed "gbp_unclaimed"
// takes 10 and a warning would take 5.
const std::array<CheckDef, 34> checks{{
    {"map_top3_share", "Top 3 map presence", 12, MapVisibility, High},
    {"map_avg_rank", "Average map rank", 6, MapVisibility, Medium},
    {"map_found_rate", "Grid coverage", 10, MapVisibility, High},
    {"gbp_unclaimed", "Google Business Profile is claimed", 10, GoogleProfile, Critical},
    {"gbp_single_category", "Profile lists multiple categories", 4, GoogleProfile, Medium},
    {"gbp_no_hours", "Opening hours are set", 4, GoogleProfile, Medium},
    {"gbp_no_description", "Profile has a description", 2, GoogleProfile, Low},
    {"gbp_rating_below_competitors", "Rating keeps up with competitors", 5, GoogleProfile, Medium},
    {"gbp_low_review_count", "Review count is competitive", 4, GoogleProfile, Medium},
    {"gbp_no_recent_owner_replies", "Recent reviews get owner replies", 6, GoogleProfile, High},
    {"gbp_missing_phone", "Phone number is listed", 6, GoogleProfile, High},
    {"speed_lcp", "Largest Contentful Paint", 10, WebsiteSpeed, High},
    {"speed_cls", "Cumulative Layout Shift", 5, WebsiteSpeed, Medium},
    {"speed_ttfb", "Server response time", 3, WebsiteSpeed, Low},
    {"speed_page_weight", "Page weight", 5, WebsiteSpeed, Medium},
    {"seo_missing_h1", "Page has an H1 heading", 6, ContentSeo, High},
    {"seo_no_localbusiness_schema", "LocalBusiness structured data", 5, ContentSeo, Medium},
    {"seo_no_canonical", "Canonical URL is set", 2, ContentSeo, Low},
    {"seo_meta_description_missing_or_long", "Meta description length", 3, ContentSeo, Low},
    {"seo_missing_og", "Open Graph tags for social sharing", 2, ContentSeo, Low},
    {"seo_viewport_zoom_blocked", "Viewport allows zoom on mobile", 4, ContentSeo, Medium},
    {"seo_nap_inconsistent", "Phone and address match the profile", 6, ContentSeo, High},
    {"seo_thin_content", "Page text content depth", 4, ContentSeo, Medium},
    {"conv_no_click_to_call", "Tap to call on mobile", 6, ConversionTracking, High},
    {"conv_no_analytics", "Analytics is installed", 4, ConversionTracking, Medium},
    {"conv_no_pixel", "Ad or retargeting pixel", 2, ConversionTracking, Low},
    {"conv_no_contact_path", "Booking or contact path", 6, ConversionTracking, High},
    {"trust_no_https", "Site loads over HTTPS", 8, TrustSecurity, Critical},
    {"trust_no_www_redirect", "www redirects to the main domain", 2, TrustSecurity, Low},
    {"trust_no_spf", "SPF email record", 4, TrustSecurity, Medium},
    {"trust_no_dmarc", "DMARC email record", 4, TrustSecurity, Medium},
    {"ai_robots_blocks_crawlers", "AI crawlers are allowed", 2, AiReadiness, Low},
    {"ai_no_structured_data", "Machine readable structured data", 2, AiReadiness, Low},
    {"ai_no_llms_txt", "llms.txt for AI assistants", 1, AiReadiness, Low},
}};

const CheckDef& check_with_id(std::string_view id) {
    // Matches the id exactly, letter case included. Ids are unique in the table, so the first
    // match is the only one.
    const auto found = std::ranges::find(checks, id, &CheckDef::id);
    if (found == checks.end()) throw std::logic_error(fmt::format("unknown check id: {}", id));
    return *found;
}

}  // namespace korvalune
