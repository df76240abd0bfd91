#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

/// The document that tells an assistant how to drive the program. It is long, so it is handed out in
/// sections. It is compiled in, and any thread may call.
namespace korvalune {

/// The whole document, front matter included. The view lives as long as the program.
std::string_view skill_markdown();

/// What an assistant gets for a section key, which is trimmed first. Without a key: the introduction, the
/// quickstart and a table of contents. For "all": the whole document. An unknown key fails with the valid
/// ones.
Result<std::string> select_skill_markdown(std::optional<std::string_view> section);

/// The sections of a document that stand under these level-2 headings, heading lines included, in document
/// order. The empty heading selects the text before the first one.
std::string skill_section(std::string_view document, const std::vector<std::string_view>& headings);

}  // namespace korvalune
