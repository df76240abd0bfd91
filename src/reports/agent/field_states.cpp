/*
 * Shows a section's state field by field and lists what an assistant may still fill. Both views
 * work on the JSON form and take null to mean that nothing was collected, while an empty text or
 * list is a finding in itself.
 */
#include "reports/agent/field_states.h"

#include <algorithm>

#include "base/text.h"

namespace korvalune {
namespace {

/// Bookkeeping, bulk and images: not facts about the business.
constexpr std::string_view keys_without_state[] = {
    "source",
    "collected_at",
    "website_url",
    "panel_url",
    "review_sample",
    "robots_url",
    "point_ranks",
    "competitor_table",
    "grid_asset",
    "competitor_grid_asset",
    "desktop_screenshot",
    "mobile_screenshot",
};

const char* state_of(const Json& value) {
    if (value.is_null()) return "not_collected";
    // Only blank text and an empty array count as absent; 0 and false are measured values, so they
    // are collected.
    const bool is_empty =
        value.as_text() ? trim(*value.as_text()).empty() : value.is_array() && value.items().empty();
    return is_empty ? "absent" : "collected";
}

}  // namespace

Json field_states(const Json& section) {
    Json states = Json::object();
    for (const auto& [key, value] : section.members()) {
        if (std::ranges::count(keys_without_state, key) == 0) states.set(key, state_of(value));
    }
    return states;
}

std::vector<std::string> open_fields(const ReportSections& sections, WritableSection section) {
    const Json all = sections;
    std::vector<std::string> open;
    for (const WritableField& field : writable_fields(section)) {
        // An empty text or array is not open, since only null may still be filled.
        if (all[word_of(section)][field.name].is_null()) open.emplace_back(field.name);
    }
    return open;
}

Json editable(const ReportSections& sections) {
    Json entries;
    for (const std::string_view key : enumeration_of<WritableSection>().words) {
        // The word comes from the enumeration itself, so parsing it cannot fail and needs no
        // check.
        const WritableSection section = *parse_word<WritableSection>(key);
        Json fields;
        for (const WritableField& field : writable_fields(section)) {
            fields.set(field.name, field.meaning);
        }
        entries.push_back(Json::object({
            {"section", section},
            {"fields", fields},
            {"open_fields", open_fields(sections, section)},
            {"hint", lookup_hint(section)},
        }));
    }
    return entries;
}

}  // namespace korvalune
