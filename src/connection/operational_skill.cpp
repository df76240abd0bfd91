/*
 * Cuts a Markdown document into parts at its level-2 headings and answers a request with the parts
 * asked for. One fixed table maps short keys to headings, and it drives the lookup, the table of
 * contents and the error for an unknown key. Sections are cut anew on each call, so no state is
 * shared but constant data.
 */
#include "connection/operational_skill.h"

#include <algorithm>
#include <array>
#include <span>

#include "base/text.h"
#include "embedded/skill_files.h"

namespace korvalune {
namespace {

struct SkillSection {
    std::string_view key;
    // Compared exactly, case included; a heading that the document lacks adds no text and raises
    // no error.
    std::vector<std::string_view> headings;
};

/// The quickstart comes first.
std::span<const SkillSection> skill_sections() {
    static const std::array sections{
        SkillSection{"quickstart", {"Endpoint", "Auth", "Client config", "Requirement"}},
        SkillSection{"tools", {"Tools"}},
        SkillSection{"speed", {"Scan speed and resource use"}},
        SkillSection{"workflows", {"Example workflows", "Recommended analysis workflow"}},
        SkillSection{"notes", {"Notes"}},
    };
    // The span stays valid after the return because the array is static.
    return sections;
}

std::string text_of(const SkillSection& section) {
    return skill_section(skill_markdown(), section.headings);
}

std::string table_of_contents() {
    std::string table = "\n## Table of contents\n\nLoad more with get_mcp_skill_markdown(section: ...):\n\n";
    // Skips the quickstart, which overview() has already placed before the table.
    for (const auto& section : skill_sections().subspan(1)) {
        table += fmt::format("- `{}`: {} ({} characters)\n", section.key, join(section.headings, ", "),
                             count_characters(text_of(section)));
    }
    return table + "- `all`: the whole skill\n";
}

std::string overview() {
    return skill_section(skill_markdown(), {""}) + text_of(skill_sections().front()) + table_of_contents();
}

}  // namespace

std::string_view skill_markdown() {
    return skill_files().at("operational.md");
}

Result<std::string> select_skill_markdown(std::optional<std::string_view> section) {
    const auto key = non_blank(section);
    if (!key) return overview();
    if (*key == "all") return std::string(skill_markdown());

    std::vector<std::string_view> keys;
    for (const auto& candidate : skill_sections()) {
        if (candidate.key == *key) return text_of(candidate);
        keys.push_back(candidate.key);
    }
    return fail("Unknown section '{}'. Valid: {}, all.", *key, join(keys, ", "));
}

std::string skill_section(std::string_view document, const std::vector<std::string_view>& headings) {
    constexpr std::string_view heading_mark = "## ";
    std::string selected;
    // Empty until the first level-2 heading, so an empty entry in headings selects the
    // introduction.
    std::string_view heading;
    while (!document.empty()) {
        const auto line_feed = document.find('\n');
        // A last line without a line feed is taken whole, which empties the document and ends the
        // loop.
        const auto line = line_feed == std::string_view::npos ? document : document.substr(0, line_feed + 1);
        document.remove_prefix(line.size());

        // The mark ends in a space, so "### Notes" does not match and stays in the section around
        // it.
        if (line.starts_with(heading_mark)) heading = trim(line.substr(heading_mark.size()));
        if (std::ranges::find(headings, heading) != headings.end()) selected += line;
    }
    return selected;
}

}  // namespace korvalune
