/*
 * Words the note that explains a category's missing, partial or hand-supplied data. blocker_note
 * looks up the category's blocker by section key and then chooses: data supplied by an agent comes
 * first, then a blocker, then the plain fact that there is no score. The causes are phrased to
 * follow a colon inside a longer sentence, so they start in lower case and have no full stop.
 */
#include "reports/render/blocker_note.h"

#include <algorithm>

#include "base/text.h"
#include "reports/render/formatting.h"

namespace korvalune {
namespace {

constexpr std::string_view left_out = "This area is left out of the score rather than marked as a problem.";

bool is_http_failure(const CollectionBlocker& blocker) {
    return blocker.reason == "http_error" || blocker.reason == "http_status";
}

// For an HTTP failure the status decides: 403 counts as a block, 500 does not. A failure whose
// detail yields no status also counts as a block, and cause_of relies on that.
bool site_blocked_us(const CollectionBlocker& blocker) {
    if (!is_http_failure(blocker)) return blocker.reason == "bot_wall";
    const std::optional<uint16_t> status = detail_status_code(blocker.detail);
    return !status || status == 401 || status == 403 || status == 429;
}

std::string cause_of(const CollectionBlocker& blocker) {
    if (blocker.reason == "timeout") return "the website did not finish loading in time";
    if (site_blocked_us(blocker)) return "the website blocked our automated check";
    // The dereference needs the test above it: an HTTP failure without a status has already
    // returned as a block, so a status is present here. Moving this branch up would read an empty
    // optional.
    if (is_http_failure(blocker))
        return fmt::format("the site returned an error (status {})", *detail_status_code(blocker.detail));
    // The check ran, and the website did not give it a page.
    if (blocker.reason == "fetch_failed") {
        return contains(blocker.detail, "too many redirects") ? "the website redirected too many times"
                                                              : "we could not reach the website";
    }
    if (blocker.reason == "other_business") return "the map's place page showed another business";
    if (blocker.reason == "not_searched")
        return "the map search could not be run at any point of the scan's grid";
    return "the automated check could not run";
}

// was_blocked plays no part for the map and website speed, where an image is what was supplied. In
// the other categories it decides whether the block is given as the reason for the review by hand.
std::string supplied_note(ReportCategory category, bool was_blocked) {
    if (category == ReportCategory::MapVisibility || category == ReportCategory::WebsiteSpeed) {
        return "The image for this area was supplied manually for this report rather than captured by the automated scan.";
    }
    if (was_blocked)
        return "The website blocked our automated check, so this area was reviewed by hand for this report.";
    return "Parts of this area were reviewed by hand for this report rather than by the automated scan.";
}

std::string missing_note(ReportCategory category, const CollectionBlocker& blocker,
                         const ReportSections& sections) {
    if (blocker.reason == "basemap_missing" || blocker.reason == "grid_capture_failed") {
        // Only a measured map has figures to stand in for its picture.
        if (sections.map_visibility.total_points == 0)
            return fmt::format(
                "Not reviewed in this scan: the scan holds no search results from any spot. {}", left_out);
        return "The map image could not be generated for this report; the ranking figures below come straight from the scan.";
    }
    // Here the speed figures exist and only the screenshots are missing, so the sentence about
    // being left out of the score is not added.
    if (category == ReportCategory::WebsiteSpeed && contains(blocker.detail, "plain HTTP check")) {
        return fmt::format(
            "Partly reviewed: {}, so these speed figures come from a basic server check and there are no screenshots.",
            cause_of(blocker));
    }
    return fmt::format("Not reviewed in this scan: {}. {}", cause_of(blocker), left_out);
}

}  // namespace

std::string blocker_note(ReportCategory category, const ReportSections& sections, bool scored) {
    const std::string_view section = section_key(category);
    // Takes the first blocker of the section, so when a section has several, the order of the list
    // decides which cause is told.
    const auto blocker = std::ranges::find(sections.blockers, section, &CollectionBlocker::section);
    const bool has_blocker = blocker != sections.blockers.end();

    if (std::ranges::count(sections.agent_supplied, section, &AgentSupplied::section) > 0) {
        // The iterator may be the end of the list, so has_blocker has to be tested before it is
        // dereferenced.
        return supplied_note(category, has_blocker && site_blocked_us(*blocker));
    }
    // A blocker is explained even when the category has a score, as when a basic check still gave
    // speed figures. Without a blocker, only an unscored category gets a note.
    if (has_blocker) return missing_note(category, *blocker, sections);
    return scored ? "" : fmt::format("Not reviewed in this scan. {}", left_out);
}

}  // namespace korvalune
