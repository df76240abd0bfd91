#pragma once

#include <string>
#include <string_view>

namespace korvalune {

/// Decodes numeric character references, dropping those that name no character, and the common named ones.
std::string decode_entities(std::string_view text);

/// What a piece of markup shows: without tags, decoded, its words joined by single spaces.
std::string clean_text(std::string_view markup);

}  // namespace korvalune
