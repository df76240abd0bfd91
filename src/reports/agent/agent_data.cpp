/*
 * Lets an agent fill gaps in a report's sections, and refuses supplied values for fields that
 * already hold different ones. Values come in through `apply_patch` and images through
 * `claim_asset_slot`; both mark blockers as resolved and record what was supplied.
 * `release_asset_slot` takes a claim back and reads those records to decide which blockers open
 * again. A refused patch or claim leaves the sections as they were.
 */
#include "reports/agent/agent_data.h"

#include <algorithm>
#include <array>

#include "base/text.h"
#include "reports/model/section_sources.h"

namespace korvalune {
namespace {

// Also compared on release, so that a blocker resolved by anything else is not reopened.
constexpr const char* by_agent = "agent";

/// Where a slot's image belongs.
struct SlotPlace {
    const char* file_name;
    const char* section;
    const char* field;
};

const SlotPlace& place_of(AssetSlot slot) {
    // Indexed by the slot's numeric value, so the rows must keep the order of the enumerators, as
    // must the array in `file_in`.
    static constexpr SlotPlace places[] = {
        {"screenshot-desktop.jpg", "website_speed", "desktop_screenshot"},
        {"screenshot-mobile.jpg", "website_speed", "mobile_screenshot"},
        {"grid.jpg", "map_visibility", "grid_asset"},
        {"grid-competitor.jpg", "map_visibility", "competitor_grid_asset"},
    };
    return places[static_cast<size_t>(slot)];
}

/// The field that names the slot's file, and is empty while the slot is.
std::optional<std::string>& file_in(ReportSections& sections, AssetSlot slot) {
    // The array is local, but its pointers lead into `sections`, so the returned reference lives
    // as long as the caller's object.
    const std::array fields{
        &sections.website_speed.desktop_screenshot,
        &sections.website_speed.mobile_screenshot,
        &sections.map_visibility.grid_asset,
        &sections.map_visibility.competitor_grid_asset,
    };
    return *fields[static_cast<size_t>(slot)];
}

// A blocker that names no slot concerns every slot of its section.
bool concerns(const CollectionBlocker& blocker, AssetSlot slot) {
    return blocker.section == place_of(slot).section &&
           (!blocker.asset_slot || *blocker.asset_slot == word_of(slot));
}

// Returns the keys that were null and are now set. On failure the section may already be partly
// filled, so the caller must pass a working copy and drop it.
Result<std::vector<std::string>> merge_gaps(Json& section, const Json& patch) {
    std::vector<std::string> filled;
    std::vector<std::string> refused;
    for (const auto& [key, value] : patch.members()) {
        // A value equal to the present one is neither filled nor refused, so sending the same
        // patch again is no error.
        if (section[key].is_null()) {
            section.set(key, value);
            filled.push_back(key);
        } else if (section[key] != value) {
            refused.push_back(key);
        }
    }
    if (refused.empty()) return filled;
    return fail(
        "already measured by the collector, so they cannot be overwritten: {}. Only fields that are "
        "null (not collected) can be supplied.",
        join(refused, ", "));
}

std::string relabel(std::string_view source, std::string_view method) {
    if (source.empty() || source == not_assessed_source)
        return fmt::format("supplied by the agent: {}", method);
    // A label that already has the suffix is kept, so that further patches do not pile up copies
    // of it.
    if (contains(source, "agent-supplied fields")) return std::string(source);
    return fmt::format("{}; plus agent-supplied fields", source);
}

void record_supply(ReportSections& sections, std::string_view section, std::vector<std::string> fields,
                   const Provenance& provenance) {
    sections.agent_supplied.push_back({std::string(section), std::move(fields),
                                       std::string(trim(provenance.method)), provenance.supplied_at});
}

}  // namespace

Result<std::vector<std::string>> apply_patch(ReportSections& sections, WritableSection writable,
                                             const Json& payload, const Provenance& provenance) {
    TRY(check_method(provenance.method));
    if (!payload.is_object()) return fail("payload must be a JSON object of field: value");
    const Json patch = TRY(validate(writable, payload));
    if (patch.members().empty()) return fail("payload has no non-null fields to write");

    // In their JSON form the five kinds of section are alike.
    const std::string_view key = word_of(writable);
    // The work is done on a JSON copy, and the sections are replaced only once the whole of it has
    // been read back.
    Json all = sections;
    Json section = all[key];
    const std::vector<std::string> filled = TRY(merge_gaps(section, patch));
    // With nothing new, the source label, the blockers and the supply records stay untouched.
    if (filled.empty()) return filled;
    section.set("source", relabel(section["source"].as_text().value_or(""), trim(provenance.method)));
    all.set(key, std::move(section));
    sections = TRY(from_json<ReportSections>(all));

    // This must follow the assignment above, which replaces the blockers and the supply records
    // along with everything else.
    for (CollectionBlocker& blocker : sections.blockers) {
        if (blocker.section == key) blocker.resolved_by = by_agent;
    }
    record_supply(sections, key, filled, provenance);
    return filled;
}

Enumeration enumeration(AssetSlot) {
    return {"AssetSlot", {"desktop", "mobile", "grid", "competitor"}};
}

// Reserves the slot and returns the file name to store the image under; no image is written here.
Result<std::string> claim_asset_slot(ReportSections& sections, AssetSlot slot, const Provenance& provenance) {
    const SlotPlace& place = place_of(slot);
    // An earlier claim fills the field as well, so a second one is refused until the slot is
    // released.
    if (file_in(sections, slot))
        return fail("the {} image was already captured by the app, so it cannot be replaced", word_of(slot));
    file_in(sections, slot) = place.file_name;
    for (CollectionBlocker& blocker : sections.blockers) {
        if (concerns(blocker, slot)) blocker.resolved_by = by_agent;
    }
    // Release looks for an entry with exactly this one field, so the two must change together.
    record_supply(sections, place.section, {place.field}, provenance);
    return place.file_name;
}

void release_asset_slot(ReportSections& sections, AssetSlot slot) {
    const SlotPlace& place = place_of(slot);
    file_in(sections, slot).reset();
    // The entry has to go before the blockers are checked, or the released image would still count
    // as covering them. Entries that list other fields of the section stay.
    std::erase_if(sections.agent_supplied, [&](const AgentSupplied& supplied) {
        return supplied.section == place.section && supplied.fields == std::vector<std::string>{place.field};
    });
    for (CollectionBlocker& blocker : sections.blockers) {
        // After the mobile image is released, a blocker for that slot opens again, but one for the
        // whole section stays resolved while the desktop image's entry remains.
        const bool is_stale = concerns(blocker, slot) && blocker.resolved_by == by_agent &&
                              !provenance_covers_blocker(blocker, sections.agent_supplied);
        if (is_stale) blocker.resolved_by.reset();
    }
}

bool provenance_covers_blocker(const CollectionBlocker& blocker, const std::vector<AgentSupplied>& supplied) {
    // Without a slot, any entry for the blocker's section covers it; with one, the entry must list
    // that slot's field.
    const std::optional<AssetSlot> slot = parse_word<AssetSlot>(blocker.asset_slot.value_or(""));
    return std::ranges::any_of(supplied, [&](const AgentSupplied& each) {
        return each.section == blocker.section &&
               (!slot || std::ranges::count(each.fields, place_of(*slot).field) > 0);
    });
}

}  // namespace korvalune
