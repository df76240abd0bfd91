/*
 * Judges the Google profile by eight checks, two of which also need the competitor rows of the map
 * section. A member that is absent means that nothing is known, which is kept apart from one that
 * is present but empty: the first is not assessed, the second can fail. Yes or no checks go
 * through binary_finding with a text for either outcome; the comparisons choose their status with
 * fail_if and go through graded_finding.
 */
#include <algorithm>

#include "base/text.h"
#include "reports/model/rules/rules.h"

namespace korvalune::rules {
namespace {

FindingStatus fail_if(bool fails) {
    return fails ? FindingStatus::Fail : FindingStatus::Pass;
}

Finding claimed(const GoogleProfileSection& profile) {
    // The optional is handed on as it is, so an unknown claim is not turned into "not claimed"
    // here.
    return binary_finding("gbp_unclaimed", profile.claimed, "Profile is claimed and verified.",
                          "Profile is not claimed.",
                          "Claim and verify your Google Business Profile at business.google.com so you "
                          "control your hours, photos, and reviews.");
}

Finding categories(const GoogleProfileSection& profile) {
    constexpr auto id = "gbp_single_category";
    // This return must come first, because the list is read below. An empty list goes on and fails
    // with its own wording, as does a single category; two or more pass.
    if (!profile.categories) return not_assessed(id);
    const size_t count = profile.categories->size();
    return binary_finding(id, count > 1, counted(count, "category", "categories") + " listed.",
                          count == 0 ? "No categories listed." : "Only 1 category listed.",
                          "Add secondary categories to your Google Business Profile so you appear in more "
                          "related service searches.");
}

Finding hours(const GoogleProfileSection& profile) {
    // The number of days serves only the wording. When the page shows just today's hours,
    // has_hours can be true while `days` is none, and the text then leaves the number out.
    const std::optional<size_t> days = profile.hours_days();
    return binary_finding(
        "gbp_no_hours", profile.has_hours(),
        days ? "Opening hours set for " + counted(*days, "day") + "." : "Opening hours are set.",
        "No opening hours are set.",
        "Add your opening hours in your Google Business Profile so customers know when to "
        "call.");
}

Finding description(const GoogleProfileSection& profile) {
    constexpr auto id = "gbp_no_description";
    // Both texts are built before binary_finding picks one, so the description is read even when
    // the check fails and has to be present by then. A description of blanks only gets past this
    // line and fails below.
    if (!profile.description) return not_assessed(id);
    return binary_finding(
        id, !trim(*profile.description).empty(),
        fmt::format("Description present ({}).", counted(count_characters(*profile.description), "char")),
        "Profile has no description.",
        "Write a business description in your Google Business Profile that names your "
        "services, service area, and what makes you different.");
}

std::optional<double> average_rating(const std::vector<CompetitorRow>& competitors) {
    double sum = 0;
    int rated = 0;
    for (const CompetitorRow& competitor : competitors) {
        // Unrated competitors are left out of the sum and the count alike: ratings of 4.0, none
        // and 5.0 average 4.5, where counting the missing one as 0 would give 3.0.
        if (!competitor.rating) continue;
        sum += *competitor.rating;
        ++rated;
    }
    // Covers both an empty table and one without any rating, and keeps the division from having a
    // zero divisor.
    if (rated == 0) return std::nullopt;
    return sum / rated;
}

Finding rating(const GoogleProfileSection& profile, const std::vector<CompetitorRow>& competitors) {
    constexpr auto id = "gbp_rating_below_competitors";
    const std::optional<double> average = average_rating(competitors);
    if (!average || !profile.rating) return not_assessed(id);
    // A small gap is allowed: against an average of 4.5, a rating of 4.3 passes and one of 4.1
    // fails.
    return graded_finding(
        id, fail_if(*profile.rating < *average - 0.3),
        fmt::format("Rating {:.1f} vs competitor average {:.1f}.", *profile.rating, *average),
        "Your rating trails nearby competitors. Reply to every review, resolve complaints "
        "quickly, and ask satisfied customers to leave a Google review.");
}

Finding review_count(const GoogleProfileSection& profile, const std::vector<CompetitorRow>& competitors) {
    constexpr auto id = "gbp_low_review_count";
    // The table has its strongest competitor first, and only that row is compared; if it lacks a
    // count, later rows are not tried. The test for an empty table has to stand first, as front()
    // needs an element.
    if (competitors.empty() || !competitors.front().review_count || !profile.review_count) {
        return not_assessed(id);
    }
    const int64_t theirs = *competitors.front().review_count;
    // The bound is a quarter of the leader's count, rounded down, but at least 10. Against 203
    // reviews it is 50, so 49 fail and 50 pass; against 30 the quarter would be 7, so the bound is
    // 10.
    return graded_finding(id, fail_if(*profile.review_count < std::max<int64_t>(theirs / 4, 10)),
                          fmt::format("{} vs top competitor's {}.", counted(*profile.review_count, "review"),
                                      thousands(theirs)),
                          "You have far fewer reviews than the leading competitors. Set up a simple review "
                          "request you send after every completed job to grow your count steadily.");
}

Finding owner_replies(const GoogleProfileSection& profile) {
    constexpr auto id = "gbp_no_recent_owner_replies";
    // Without a sample there is nothing to judge, and zero replies out of zero reviews would
    // otherwise count as a failure.
    if (profile.review_sample.empty()) return not_assessed(id);
    const auto replies = std::ranges::count_if(profile.review_sample, &ReviewSampleItem::owner_replied);
    const size_t sampled = profile.review_sample.size();
    // A single reply in the sample is enough to pass. The verb follows the number of replies, or
    // the sample size when there are none: "1 of 5 sampled reviews has", "0 of 5 sampled reviews
    // have".
    return graded_finding(
        id, fail_if(replies == 0),
        fmt::format("{} of {} {} an owner reply.", replies, counted(sampled, "sampled review"),
                    noun_for(static_cast<double>(replies > 0 ? replies : sampled), "has", "have")),
        "Reply to your recent Google reviews, both positive and negative, to show customers "
        "you are active and responsive.");
}

Finding phone(const GoogleProfileSection& profile) {
    constexpr auto id = "gbp_missing_phone";
    // As with the description, the phone is read for the passing text whatever the outcome, so an
    // absent one has to leave here. A blank one fails.
    if (!profile.phone) return not_assessed(id);
    return binary_finding(id, !trim(*profile.phone).empty(), fmt::format("Phone listed: {}.", *profile.phone),
                          "No phone number listed.",
                          "Add a phone number to your Google Business Profile so customers can call you "
                          "directly from search.");
}

}  // namespace

std::vector<Finding> judge(const GoogleProfileSection& profile,
                           const std::vector<CompetitorRow>& competitors) {
    // The order is that of the GoogleProfile rows in the check table.
    return {claimed(profile),
            categories(profile),
            hours(profile),
            description(profile),
            rating(profile, competitors),
            review_count(profile, competitors),
            owner_replies(profile),
            phone(profile)};
}

}  // namespace korvalune::rules
