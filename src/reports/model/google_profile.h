#pragma once

#include "base/record.h"
#include "reports/model/section_sources.h"

namespace korvalune {

struct ReviewSampleItem {
    std::string reviewer;
    std::optional<double> stars;
    std::string text;
    bool owner_replied = false;

    static Record<ReviewSampleItem> record();
    bool operator==(const ReviewSampleItem&) const = default;
};

/// For each day its name and its hours, as shown.
using OpeningHours = std::vector<std::pair<std::string, std::string>>;

/// How many days the hours name, each once.
size_t days_named(const OpeningHours& hours);

/// The business's public profile on the map.
struct GoogleProfileSection {
    std::optional<bool> claimed;
    std::optional<double> rating;
    std::optional<int64_t> review_count;
    std::optional<std::vector<std::string>> categories;
    std::optional<std::string> primary_category;
    std::optional<std::string> phone;
    std::optional<std::string> address;
    std::optional<std::string> website_url;
    /// Every day of the week, or none: a page that shows only some days leaves this out and sets
    /// `hours_shown`.
    std::optional<OpeningHours> hours;
    std::optional<std::string> description;
    std::vector<ReviewSampleItem> review_sample;
    std::optional<std::string> panel_url;  ///< The place page that was read.
    std::string collected_at;
    std::string source;
    /// Whether the page shows opening hours at all, also when it shows only today's (the signed-out view).
    std::optional<bool> hours_shown;

    /// Whether opening hours are set; none when nothing is known of them.
    std::optional<bool> has_hours() const;
    /// How many days the hours are listed for, each day once, when more than one: one line can stand for
    /// several days.
    std::optional<size_t> hours_days() const;

    static GoogleProfileSection not_assessed(std::string collected_at);
    static Record<GoogleProfileSection> record();
    bool operator==(const GoogleProfileSection&) const = default;
};

}  // namespace korvalune
