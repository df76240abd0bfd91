/*
 * Opens a place page in the browser and reads a business profile from its HTML. collect_gbp
 * navigates, tries to decline consent, waits for the panel, parses the settled HTML and then opens
 * the About tab for the description. Failing to navigate, to see the panel or to read the address
 * ends the run; a failure at the consent step or the About tab does not. collect_gbp does not
 * check whose profile it got: other_business does that, from the returned panel.
 */
#include "reports/collectors/gbp.h"

#include "base/log.h"
#include "base/text.h"
#include "embedded/collector_scripts.h"
#include "net/url.h"
#include "ranking/names.h"
#include "reports/collectors/browser_step.h"
#include "reports/collectors/gbp/extraction.h"
#include "reports/collectors/gbp/panel_words.h"
#include "scanner/maps/consent.h"
#include "scanner/maps/place_link.h"

namespace korvalune {
namespace {

using namespace std::chrono_literals;
using Kind = CollectorError::Kind;

constexpr auto settle_after_navigation = 1500ms;
constexpr auto poll_interval = 500ms;
constexpr auto settle_after_render = 500ms;
constexpr auto settle_after_about_click = 800ms;

/// The About tab, by how its label begins in each language that the panel is read in.
const std::string& about_tab_selector() {
    // Built once, on the first call, as a comma list that matches any of the languages: the starts
    // "About" and "À propos" would give two button selectors. A start goes between double quotes,
    // so it must not contain one.
    static const std::string selector = [] {
        std::vector<std::string> each_language;
        for (const std::string_view start : about_tab_words()) {
            each_language.push_back(fmt::format(R"(button[role="tab"][aria-label^="{}"])", start));
        }
        return join(each_language, ", ");
    }();
    return selector;
}

/// As the scan declines it, by its refusing form in any language; by its controls' labels where there is no
/// such form.
void dismiss_consent(Page& page, Clock& clock) {
    // Failures here become an empty label, which skips the pause; a wall that stays up shows later
    // as a panel that does not render.
    Json label = decline_consent(page).value_or(Json());
    if (label.as_text().value_or("").empty())
        label = page.evaluate(collector_scripts().at("dismiss_consent.js")).value_or(Json());
    if (label.as_text().value_or("").empty()) return;
    log_debug("GBP consent dismissed via {}", label.dump());
    clock.sleep_for(settle_after_navigation, page.stop_token());
}

// Polls until the panel's markup appears. The HTML is looked at before the deadline, so even a
// limit of 0 s gets one read.
Collected<std::string> wait_for_panel(Page& page, Clock& clock, std::chrono::seconds limit) {
    const Deadline deadline = deadline_in(limit);
    for (;;) {
        const std::string html = TRY(browser_step("page.content", page.content()));
        if (has_panel(html)) break;
        if (has_passed(deadline)) {
            return fail_as(
                Kind::Browser,
                "place panel did not render within {}s (consent overlay, removed listing, or markup change)",
                limit.count());
        }
        clock.sleep_for(poll_interval, page.stop_token());
    }
    // The panel's first sign can come before the rest of it, so the page gets a moment more and is
    // read again; the earlier HTML is dropped.
    clock.sleep_for(settle_after_render, page.stop_token());
    return browser_step("page.content re-dump", page.content());
}

std::optional<std::string> read_about_tab(Page& page, Clock& clock) {
    // The description is optional: a failed click or read gives none and not an error.
    if (!page.click(about_tab_selector())) return std::nullopt;
    clock.sleep_for(settle_after_about_click, page.stop_token());
    return extract_description(page.content().value_or(""));
}

Collected<std::string> read_location(Page& page) {
    const Json location = TRY(browser_step("location.href eval", page.evaluate("location.href")));
    Result<std::string> text = from_json<std::string>(location);
    if (!text) return fail_as(Kind::Browser, "location.href decode failed: {}", text.error());
    return std::move(*text);
}

}  // namespace

std::string canonical_panel_url(std::string_view maps_url, std::string_view place_id) {
    return fmt::format("{}/maps/place/?q=place_id:{}", maps_url, percent_encode(trim(place_id)));
}

Collected<PlacePanel> collect_gbp(Page& page, const std::string& url, const std::string& collected_at,
                                  Clock& clock, std::chrono::seconds panel_limit) {
    TRY(browser_step("navigation to " + url, page.navigate(url)));
    clock.sleep_for(settle_after_navigation, page.stop_token());
    dismiss_consent(page, clock);

    const std::string html = TRY(wait_for_panel(page, clock, panel_limit));
    std::optional<GoogleProfileSection> section = extract_section(html);
    if (!section) {
        return fail_as(Kind::Browser,
                       "panel rendered but the business name (h1.DUwDvf) was not found — markup change?");
    }
    // `html` dates from before this click, so the other fields do not depend on which tab is open
    // now.
    if (has_about_tab(html)) section->description = read_about_tab(page, clock);
    section->panel_url = TRY(read_location(page));
    section->collected_at = collected_at;
    section->source = fmt::format("scraped {} from Google Maps panel", collected_at);
    // Must come before the return, which moves the section and its panel_url away.
    std::optional<std::string> place_id = parse_place_link(*section->panel_url).place_id;
    return PlacePanel{std::move(*section), extract_name(html).value_or(""), std::move(place_id)};
}

std::optional<std::string> other_business(const PlacePanel& panel, const ProfileSubject& wanted) {
    // An id on the page settles it alone: equal ids pass under different names, and different ids
    // are refused even under the same name.
    if (panel.place_id) {
        if (*panel.place_id == wanted.place_id) return std::nullopt;
        return fmt::format(
            "The place page showed “{}” (place {}), not “{}” (place {}), so its profile was "
            "not used.",
            panel.name, *panel.place_id, wanted.name, wanted.place_id);
    }
    // Without an id, a heading that only adds to the name (a legal form, a branch, a tagline) is still the
    // business's: a listing's heading need not be the name as the report was asked for.
    if (names_begin_alike(panel.name, wanted.name)) return std::nullopt;
    return fmt::format("The place page showed “{}”, not “{}”, so its profile was not used.", panel.name,
                       wanted.name);
}

}  // namespace korvalune
