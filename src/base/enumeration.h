#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace korvalune {

/// The words of an enumeration, in the order of its values. Declare them beside it:
///
///     enum class GridShape { Square, Hexagon, Circle };
///     inline Enumeration enumeration(GridShape) { return {"GridShape", {"square", "hexagon", "circle"}}; }
struct Enumeration {
    std::string_view name;
    std::vector<std::string_view> words;
    /// For the JSON Schema: of the whole, and (none, or one for each) of the words.
    std::string_view description = {};
    std::vector<std::string_view> word_descriptions = {};

    std::optional<size_t> index_of(std::string_view word) const {
        for (size_t index = 0; index < words.size(); ++index) {
            if (words[index] == word) return index;
        }
        return std::nullopt;
    }
};

template <class Enum>
const Enumeration& enumeration_of() {
    static const Enumeration described = enumeration(Enum{});
    return described;
}

template <class Enum>
std::string_view word_of(Enum value) {
    return enumeration_of<Enum>().words[static_cast<size_t>(value)];
}

/// Matches exactly, letter case included.
template <class Enum>
std::optional<Enum> parse_word(std::string_view word) {
    const std::optional<size_t> index = enumeration_of<Enum>().index_of(word);
    if (!index) return std::nullopt;
    return static_cast<Enum>(*index);
}

}  // namespace korvalune
