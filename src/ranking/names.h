#pragma once

#include <unordered_map>

#include "models/scan.h"

namespace korvalune {

/// Decodes, one level deep, the few HTML entities that are common in names.
std::string decode_named_entities(std::string_view name);

/// A business name with common HTML entities decoded, in lower case without accents, and
/// reduced to words of letters and digits divided by single spaces, in which "&" is the word "and". Empty for
/// a name without letters or digits: compare by `name_key`.
std::string normalize_name(std::string_view name);

/// What two names of one business share: the normalised name or, where that is empty, the trimmed name.
/// Only a blank name has the empty key, which stands for no business at all.
std::string name_key(std::string_view name);

/// `name_key` of each name, worked out once however many listings, of however many scans, carry it. For one
/// thread; a key stays where it is for as long as this lives.
class NameKeys {
public:
    const std::string& of(std::string_view name);

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
    };

    std::unordered_map<std::string, std::string, Hash, std::equal_to<>> keys_;
};

/// Whether both have the same key, and it is not empty.
bool names_match(std::string_view left, std::string_view right);

/// Whether one name is the other, or the other's first words and more: "Acme Dental" and "Acme Dental LLC",
/// but not "Smile Dental Subiaco" and "Smile Dental Leederville", each of which has a word that the other
/// lacks. A name without letters or digits only begins itself.
bool names_begin_alike(std::string_view left, std::string_view right);

/// The place, from 1, of the first listing whose name matches.
std::optional<size_t> find_position(const std::vector<BusinessResult>& listings, std::string_view name);

}  // namespace korvalune
