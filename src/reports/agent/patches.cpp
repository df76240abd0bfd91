/*
 * Turns a section's name and a JSON payload into data that may be written, or into an error that
 * says what is allowed. parse_writable_section finds the section, and with_patch_of maps it to its
 * patch type, from which the field list, the hint and the validation all follow. validate parses
 * first, then applies the check_bounds overload for that type. No state is kept between calls.
 */
#include "reports/agent/patches.h"

#include <algorithm>

#include "base/text.h"
#include "reports/agent/patch_records.h"

namespace korvalune {
namespace {

constexpr size_t max_short_text = 120;
constexpr size_t max_long_text = 750;
constexpr size_t max_categories = 20;
constexpr uint32_t max_count = 100'000;

// Counts decoded characters, not bytes, so "é" uses up one of the limit. A missing text is read as
// empty and passes.
Result<> check_text(std::string_view field, std::optional<std::string_view> text, size_t max) {
    const std::u32string characters = decode_utf8(text.value_or(""));
    if (std::ranges::any_of(characters, [](char32_t each) { return is_control(each) && each != '\n'; })) {
        return fail("{} contains control characters", field);
    }
    if (characters.size() > max) return fail("{} is longer than {} characters", field, max);
    return {};
}

Result<> check_count(std::string_view field, std::optional<uint32_t> count) {
    // An empty optional compares as less than any number, so a missing count passes; 100,000
    // passes too and 100,001 fails.
    if (count > max_count) return fail("{} must be at most {}", field, max_count);
    return {};
}

Result<> check_bounds(const GoogleProfilePatch& patch) {
    const auto categories = patch.categories.value_or(decltype(patch.categories)::value_type());
    if (categories.size() > max_categories)
        return fail("categories has more than {} entries", max_categories);
    for (const std::string& category : categories) {
        TRY(check_text("categories", category, max_short_text));
    }
    TRY(check_text("primary_category", patch.primary_category, max_short_text));

    const auto week = patch.hours.value_or(decltype(patch.hours)::value_type());
    if (week.size() > 7) return fail("hours has more than 7 days");
    for (const auto& [day, hours] : week) {
        TRY(check_text("hours", day, max_short_text));
        TRY(check_text("hours", hours, max_short_text));
    }
    TRY(check_text("description", patch.description, max_long_text));
    return check_text("phone", patch.phone, max_short_text);
}

Result<> check_bounds(const ContentSeoPatch& patch) {
    TRY(check_text("title", patch.title, max_long_text));
    TRY(check_text("meta_description", patch.meta_description, max_long_text));
    TRY(check_text("h1_text", patch.h1_text, max_long_text));
    TRY(check_count("h1_count", patch.h1_count));
    return check_count("word_count", patch.word_count);
}

/// The other patches hold only flags.
Result<> check_bounds(const auto&) {
    // Overload resolution prefers the exact non-template overloads above, so a patch type arrives
    // here just when it has none of its own.
    return {};
}

/// Calls `use` with an empty patch of the section's kind.
auto with_patch_of(WritableSection section, auto use) {
    switch (section) {
        case WritableSection::GoogleProfile:
            return use(GoogleProfilePatch());
        case WritableSection::ContentSeo:
            return use(ContentSeoPatch());
        case WritableSection::ConversionTracking:
            return use(ConversionPatch());
        case WritableSection::TrustSecurity:
            return use(TrustPatch());
        // Breaks out to the last return, so every path returns a value. The return type is
        // deduced, so `use` must yield the same type for each patch.
        case WritableSection::AiReadiness:
            break;
    }
    return use(AiPatch());
}

std::string field_names(WritableSection section) {
    std::vector<std::string_view> names;
    for (const WritableField& field : writable_fields(section)) {
        names.push_back(field.name);
    }
    return join(names, ", ");
}

// Folds "Content-SEO" and "content_seo" alike to "contentseo"; spaces stay, so "content seo"
// matches no key.
std::string loose_spelling(std::string_view name) {
    std::string spelling = to_ascii_lower(name);
    std::erase_if(spelling, [](char each) { return each == '-' || each == '_'; });
    return spelling;
}

}  // namespace

// The words must stand in the enum's order, because parse_writable_section turns a word's position
// into the enum value.
Enumeration enumeration(WritableSection) {
    return {"WritableSection",
            {"google_profile", "content_seo", "conversion_tracking", "trust_security", "ai_readiness"}};
}

Result<WritableSection> parse_writable_section(std::string_view name) {
    const auto& keys = enumeration_of<WritableSection>().words;
    // The projection folds each key as the name was folded: "trustSecurity" becomes
    // "trustsecurity", meets "trust_security" at index 3 and gives TrustSecurity.
    const auto key = std::ranges::find(keys, loose_spelling(name), loose_spelling);
    if (key == keys.end()) return fail("section '{}' is not writable. Writable: {}", name, join(keys, ", "));
    return static_cast<WritableSection>(key - keys.begin());
}

std::vector<WritableField> writable_fields(WritableSection section) {
    return with_patch_of(section, [](const auto& patch) {
        const auto record = patch.record();
        std::vector<WritableField> fields;
        for (const auto& field : record.layout().fields) {
            fields.push_back({field.name, field.description});
        }
        return fields;
    });
}

std::string_view lookup_hint(WritableSection section) {
    return with_patch_of(section, [](const auto& patch) { return patch.hint; });
}

Result<Json> validate(WritableSection section, const Json& payload) {
    // The empty patch only tells the lambda its type; its value is ignored.
    return with_patch_of(section, [&]<class Patch>(const Patch&) -> Result<Json> {
        const Result<Patch> patch = from_json<Patch>(payload);
        if (!patch)
            return fail("invalid {} payload: {}. Writable fields: {}", word_of(section), patch.error(),
                        field_names(section));
        TRY(check_bounds(*patch));

        // Returns what was given rather than the parsed patch, so absent fields stay absent:
        // {"title": "Home", "word_count": null} becomes {"title": "Home"}.
        Json::Members given = payload.members();
        std::erase_if(given, [](const Json::Member& member) { return member.second.is_null(); });
        return Json::object(std::move(given));
    });
}

Result<> check_method(std::string_view method) {
    // Padding does not count: "  Looked up  " trims to 9 characters and is refused. The upper
    // limit of 300 applies to the trimmed text as well.
    if (count_characters(trim(method)) < 10) {
        return fail(
            "method must say how you obtained this (at least 10 characters), e.g. "
            "\"Captured the homepage in Chrome at 1280x800\"");
    }
    return check_text("method", trim(method), 300);
}

}  // namespace korvalune
