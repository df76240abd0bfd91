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
    std::optional<OpeningHours> hours;
    std::optional<std::string> description;
    std::vector<ReviewSampleItem> review_sample;
    std::optional<std::string> panel_url;  ///< The place page that was read.
    std::string collected_at;
    std::string source;

    static GoogleProfileSection not_assessed(std::string collected_at);
    static Record<GoogleProfileSection> record();
    bool operator==(const GoogleProfileSection&) const = default;
};

}  // namespace korvalune
