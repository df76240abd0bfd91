/*
 * Turns market data, money figures and contact details into text that is ready to print after the
 * categories. Each view is built by a static function that formats its values at once, and a part
 * whose input is missing or out of range is left empty rather than shown as zero. CloseView::of
 * brings the close together from an intro, numbered follow-up steps, an optional pitch and a QR
 * code. The intro is worded by what was assessed, so it claims nothing about an area that was not
 * measured.
 */
#include "reports/render/advisory_views.h"

#include <cmath>

#include "base/text.h"
#include "reports/render/formatting.h"
#include "reports/render/qr_code.h"
#include "reports/render/verdicts.h"

namespace korvalune {
namespace {

std::optional<std::string> dollars(double amount) {
    constexpr double beyond_64_bits = 0x1p63;
    // The limit is 2 to the power 63, the first double too large for a signed 64-bit integer, and
    // llround gives no defined value from there on. The negated comparison also turns away NaN,
    // which compares false with everything. There is no lower limit, so callers pass amounts above
    // zero.
    if (!(amount < beyond_64_bits)) return std::nullopt;
    return "$" + thousands(std::llround(amount));
}

std::vector<CloseStep> numbered(const std::vector<std::string>& texts) {
    std::vector<CloseStep> steps;
    for (const std::string& text : texts) {
        // The size is read before the step is added, so the first step gets "01" and the tenth
        // "10".
        steps.push_back({fmt::format("{:02}", steps.size() + 1), text});
    }
    return steps;
}

std::optional<ClosePitchView> pitch_view(const ReportExtras& extras) {
    if (!extras.ai || !extras.ai->close_pitch) return std::nullopt;
    const std::optional<std::string> cta = non_blank(extras.ai->close_pitch->cta);
    // Blank steps are dropped before numbering, which keeps the numbers free of gaps. A call to
    // action without steps, or steps without one, gives no pitch at all.
    const std::vector<std::string> steps = non_blank_texts(extras.ai->close_pitch->steps);
    if (!cta || steps.empty()) return std::nullopt;
    return ClosePitchView{*cta, numbered(steps)};
}

/// What of the business, beside the map, the review assessed, with the verb that follows it: the profile and
/// the website only where each was, since a profile that was not used backs nothing up.
struct BesideTheMap {
    std::string_view what;
    std::string_view backs;
};

std::optional<BesideTheMap> assessed_beside_the_map(const RenderInput& input) {
    // The verb travels with the noun so that close_intro can join them without knowing whether the
    // subject is singular or plural.
    const bool has_profile = is_profile_assessed(input);
    const bool has_website = website_check(input) == WebsiteCheck::Checked;
    if (has_profile && has_website) return BesideTheMap{"Google profile and website", "back"};
    if (has_profile) return BesideTheMap{"Google profile", "backs"};
    if (has_website) return BesideTheMap{"website", "backs"};
    return std::nullopt;
}

/// What the review is a snapshot of. Where the map could not be measured, it does not say how the business
/// shows up there.
std::string close_intro(const RenderInput& input) {
    const std::string& business = input.meta.business_name;
    const std::optional<BesideTheMap> beside = assessed_beside_the_map(input);
    const std::string search =
        fmt::format("when people nearby search for \"{}\" on Google Maps", input.meta.keyword);
    if (is_map_assessed(input)) {
        // With only the website assessed this adds ", and how its website backs that up"; with
        // nothing beside the map the sentence simply ends.
        const std::string backing =
            beside ? fmt::format(", and how its {} {} that up", beside->what, beside->backs) : "";
        return fmt::format("This review is a snapshot of how {} shows up {}{}.", business, search, backing);
    }
    const std::string unmeasured =
        fmt::format("where {} shows up {} could not be measured", business, search);
    if (!beside) return fmt::format("In this review, {}.", unmeasured);
    return fmt::format("This review is a snapshot of {}'s {}; {}.", business, beside->what, unmeasured);
}

}  // namespace

MarketView MarketView::of(const MarketData& market) {
    MarketView view{.keyword = market.keyword,
                    .source = market.source,
                    .collected = market.collected_at,
                    .error = market.error};
    // An unknown search count stays empty, so it cannot be mistaken for a count of zero.
    if (market.monthly_searches) view.monthly_searches = thousands(*market.monthly_searches);
    return view;
}

std::optional<MoneyView> MoneyView::of(const MoneyInputs& money) {
    const double value = money.avg_customer_value.value_or(0);
    const double lost = money.lost_customers_per_month.value_or(0);
    // Missing figures were set to 0 above, so one test covers missing, zero, negative and NaN
    // input.
    if (!(value > 0 && lost > 0)) return std::nullopt;
    const std::optional<std::string> per_customer = dollars(value);
    // A value of 500 with 2.5 lost customers a month gives 500 * 2.5 * 12 = 15000. The product can
    // pass the 64-bit limit when the single value does not, so both results are checked.
    const std::optional<std::string> yearly = dollars(value * lost * 12);
    if (!per_customer || !yearly) return std::nullopt;
    // A whole number of lost customers is printed without a decimal, as for 3, and other numbers
    // go through fmt1, as for 2.5.
    return MoneyView{
        .avg_customer_value = *per_customer,
        .lost_per_month = fmt::format("{} {}", lost == std::floor(lost) ? fmt_int(lost) : fmt1(lost),
                                      noun_for(lost, "customer")),
        .yearly = *yearly,
        .note = "Illustrative estimate from the figures entered for this report, not measured data.",
    };
}

// Returns three steps in each case. all_measured matters only without fixes, where it chooses
// between keeping the results and checking the unmeasured areas.
std::vector<CloseStep> follow_up_steps(bool fixes, bool all_measured) {
    const char* plan =
        fixes ? "A short plan for the gaps that matter most, starting with the first fix in this review."
        : all_measured ? "A short plan for keeping these results as your listing and website change."
                       : "A check of the areas this review could not measure, so nothing is missed.";
    return numbered({
        "A walkthrough of every number in this review, and what each one means for new customers.",
        plan,
        fixes ? "A fresh scan after the changes, so you can watch the rankings move."
              : "A fresh scan in a few weeks, so you can watch how the rankings move.",
    });
}

CloseView CloseView::of(const RenderInput& input, bool fixes, bool all_measured) {
    const std::optional<std::string> link = contact_link(input);
    return {
        .intro = close_intro(input),
        .steps = follow_up_steps(fixes, all_measured),
        .pitch = pitch_view(input.extras),
        .qr_data_url = link ? qr_code_data_url(*link) : std::nullopt,
    };
}

std::optional<std::string> contact_link(const RenderInput& input) {
    const std::optional<std::string> url = non_blank(input.contact_url);
    // The lowered copy serves the scheme test alone. The URL is returned in its own case, since
    // paths can be case-sensitive. A missing or blank URL becomes an empty text, which starts with
    // none of the schemes.
    const std::string lowered = to_ascii_lower(url.value_or(""));
    for (const std::string_view scheme : {"https://", "http://", "mailto:", "tel:"}) {
        if (lowered.starts_with(scheme)) return url;
    }
    return std::nullopt;
}

}  // namespace korvalune
