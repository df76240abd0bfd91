#include "reports/collectors/website/structured_data.h"

#include <algorithm>
#include <set>

#include "base/text.h"
#include "embedded/vocabulary_files.h"

namespace korvalune {
namespace {

using Names = std::set<std::string, std::less<>>;

/// The names of a vocabulary file, one a line, as `scripts/local-business-types.mjs` derives them.
std::vector<std::string> vocabulary_names(const char* file) {
    std::vector<std::string> names;
    for (const std::string_view line : split(vocabulary_files().at(file), "\n")) {
        if (!trim(line).empty()) names.emplace_back(trim(line));
    }
    return names;
}

Names lowered(const std::vector<std::string>& names) {
    Names lower;
    for (const std::string& name : names)
        lower.insert(to_ascii_lower(name));
    return lower;
}

const std::vector<std::string>& local_business_names() {
    static const std::vector<std::string> names = vocabulary_names("local-business-types.txt");
    return names;
}

const Names& local_business_types() {
    static const Names types = lowered(local_business_names());
    return types;
}

const Names& schema_types() {
    static const Names types = lowered(vocabulary_names("schema-types.txt"));
    return types;
}

size_t common_prefix(std::string_view one, std::string_view other) {
    return static_cast<size_t>(std::ranges::mismatch(one, other).in1 - one.begin());
}

/// The LocalBusiness type that shares the longest start with the name, at least a short word of it
/// ("DentalClinic" gives "Dentist"); of those, the one closest in length.
std::optional<std::string> nearest_local_business(std::string_view name) {
    constexpr size_t least_shared = 4;
    const std::string lower = to_ascii_lower(name);
    std::optional<std::string> nearest;
    std::pair<size_t, size_t> best{least_shared - 1, 0};
    for (const std::string& type : local_business_names()) {
        const size_t shared = common_prefix(lower, to_ascii_lower(type));
        const size_t apart = std::max(type.size(), lower.size()) - std::min(type.size(), lower.size());
        if (shared > best.first || (shared == best.first && nearest && apart < best.second)) {
            best = {shared, apart};
            nearest = type;
        }
    }
    return nearest;
}

constexpr std::string_view vocabulary_name = "schema.org";
constexpr std::string_view vocabulary_host = "schema.org/";

/// The type's name without the vocabulary's address or prefix; none for another vocabulary's term.
std::optional<std::string_view> schema_term(std::string_view type) {
    type = trim(type);
    if (const size_t at = type.find(vocabulary_host); at != type.npos)
        return type.substr(at + vocabulary_host.size());
    if (type.starts_with("schema:")) return type.substr(7);
    if (contains(type, ":") || contains(type, "/")) return std::nullopt;
    return type;
}

/// As a page writes it: "Dentist", "schema:Dentist", "https://schema.org/Dentist". Letter case is not held
/// against a page.
bool names_local_business(std::string_view type) {
    const std::optional<std::string_view> term = schema_term(type);
    return term && local_business_types().contains(to_ascii_lower(*term));
}

bool names_schema_type(std::string_view type) {
    return contains(type, vocabulary_host) || trim(type).starts_with("schema:");
}

/// Every "@type" of a JSON-LD value, at any depth: in an "@graph", in a property's value, in a list.
std::vector<std::string_view> json_ld_types(const Json& root) {
    std::vector<std::string_view> types;
    std::vector<const Json*> pending{&root};
    while (!pending.empty()) {
        const Json& value = *pending.back();
        pending.pop_back();
        for (const Json& item : value.items())
            pending.push_back(&item);
        for (const auto& [key, member] : value.members()) {
            if (key != "@type") {
                pending.push_back(&member);
            } else if (const auto type = member.as_text()) {
                types.push_back(*type);
            } else {
                for (const Json& type : member.items()) {
                    if (const auto name = type.as_text()) types.push_back(*name);
                }
            }
        }
    }
    return types;
}

/// A JSON-LD script is schema.org's when it names the vocabulary, in its context for one, or when one of its
/// types is a plain term.
bool is_schema_json_ld(const Json& data, const std::vector<std::string_view>& types) {
    return contains(data.dump(), vocabulary_name) ||
           std::ranges::any_of(types, [](std::string_view type) { return schema_term(type).has_value(); });
}

/// Keeps the first type that the vocabulary lacks.
void note_type(StructuredData& found, std::string_view type) {
    const std::optional<std::string_view> term = schema_term(type);
    if (!term || found.unknown_type || term->empty()) return;
    if (schema_types().contains(to_ascii_lower(*term))) return;
    found.unknown_type = std::string(*term);
    found.nearest_local_business = nearest_local_business(*term);
}

void add_json_ld(StructuredData& found, std::string_view script) {
    const Result<Json> data = Json::parse(script);
    if (!data) return;
    const std::vector<std::string_view> types = json_ld_types(*data);
    if (types.empty() || !is_schema_json_ld(*data, types)) return;
    found.any = true;
    found.local_business = found.local_business || std::ranges::any_of(types, names_local_business);
    for (const std::string_view type : types)
        note_type(found, type);
}

/// An attribute that may hold several types, separated by white space.
void add_types(StructuredData& found, std::string_view attribute, bool is_schema_vocabulary) {
    for (const std::string_view type : split_words(attribute)) {
        if (!schema_term(type) || (!is_schema_vocabulary && !names_schema_type(type))) continue;
        found.any = true;
        found.local_business = found.local_business || names_local_business(type);
        note_type(found, type);
    }
}

}  // namespace

StructuredData structured_data_of(const PageFacts& page) {
    StructuredData found;
    for (const std::string& script : page.json_ld)
        add_json_ld(found, script);
    for (const std::string& type : page.item_types)
        add_types(found, type, false);
    const bool declares_schema = std::ranges::any_of(
        page.rdfa_vocabularies,
        [](const std::string& vocabulary) { return contains(vocabulary, vocabulary_name); });
    for (const std::string& type : page.rdfa_types)
        add_types(found, type, declares_schema);
    return found;
}

}  // namespace korvalune
