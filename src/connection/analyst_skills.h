#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/result.h"

/// The methods that an assistant loads before it interprets scans or builds a report. They are compiled
/// in: every view lives as long as the program, and any thread may call.
namespace korvalune {

struct AnalystSkill {
    std::string_view id;
    std::string_view title;
    std::string_view description;  ///< One line, for the list on the AI & MCP page.
    std::string_view markdown;     ///< The whole document, front matter included.
};

/// In the order in which they are shown.
std::span<const AnalystSkill> analyst_skills();

/// The id must match exactly: case counts, and nothing is trimmed.
std::optional<AnalystSkill> find_analyst_skill(std::string_view name);

/// The document of that skill, or an error that lists the valid ids.
Result<std::string_view> analyst_skill_markdown(std::string_view name);

/// The ids in order, joined with ", ".
std::string analyst_skill_ids_csv();

}  // namespace korvalune
