/*
 * Stores the profile section as a record and answers what is known of its opening hours. Two
 * members feed those answers: the full list in `hours` and the flag `hours_shown`, which can be
 * set without a list. The profile rules use has_hours for the verdict and hours_days for its
 * wording.
 */
#include "reports/model/google_profile.h"

#include <set>

namespace korvalune {

size_t days_named(const OpeningHours& hours) {
    // The set holds views into `hours`, which outlives it. A day listed twice, as for a midday
    // break, counts once; names are compared exactly, so "Mon" and "Monday" would be two.
    std::set<std::string_view> days;
    for (const auto& [day, text] : hours) {
        days.insert(day);
    }
    return days.size();
}

Record<ReviewSampleItem> ReviewSampleItem::record() {
    return {"ReviewSampleItem",
            {
                field("reviewer", &ReviewSampleItem::reviewer),
                field("stars", &ReviewSampleItem::stars),
                field("text", &ReviewSampleItem::text),
                field("owner_replied", &ReviewSampleItem::owner_replied),
            }};
}

Record<GoogleProfileSection> GoogleProfileSection::record() {
    return {"GoogleProfileSection",
            {
                field("claimed", &GoogleProfileSection::claimed),
                field("rating", &GoogleProfileSection::rating),
                field("review_count", &GoogleProfileSection::review_count),
                field("categories", &GoogleProfileSection::categories),
                field("primary_category", &GoogleProfileSection::primary_category),
                field("phone", &GoogleProfileSection::phone),
                field("address", &GoogleProfileSection::address),
                field("website_url", &GoogleProfileSection::website_url),
                field("hours", &GoogleProfileSection::hours),
                field("description", &GoogleProfileSection::description),
                field("review_sample", &GoogleProfileSection::review_sample),
                field("panel_url", &GoogleProfileSection::panel_url),
                field("collected_at", &GoogleProfileSection::collected_at),
                field("source", &GoogleProfileSection::source),
                // Left out while unknown, so that a report stored before it existed writes back unchanged.
                field("hours_shown", &GoogleProfileSection::hours_shown).omitted_when_none(),
            }};
}

std::optional<bool> GoogleProfileSection::has_hours() const {
    // An unset flag does not equal true, so it falls through to the list. Only a list that is
    // present but empty gives false; without a list, the flag can only raise the answer to true.
    if (hours_shown == true || (hours && !hours->empty())) return true;
    return hours ? std::optional(false) : std::nullopt;
}

std::optional<size_t> GoogleProfileSection::hours_days() const {
    // An absent list counts as an empty one: 0 days, hence none. One day gives none as well, and
    // seven give 7.
    const size_t days = days_named(hours.value_or(OpeningHours()));
    return days > 1 ? std::optional(days) : std::nullopt;
}

GoogleProfileSection GoogleProfileSection::not_assessed(std::string collected_at) {
    return {.collected_at = std::move(collected_at), .source = not_assessed_source};
}

}  // namespace korvalune
