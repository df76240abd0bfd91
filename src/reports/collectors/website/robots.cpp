/*
 * Tells whether a robots.txt leaves the site open to all of the listed AI crawlers. The text is
 * lowered, cut into groups of agents and their rules, and each crawler is judged by one group; a
 * single crawler that is shut out makes the answer false. An empty text has no rules and allows
 * them all.
 */
#include "reports/collectors/website/robots.h"

#include <algorithm>

#include "base/text.h"

namespace korvalune {
namespace {

// Must be in lower case, as the file is lowered before the names are compared, and the whole name
// must match.
constexpr std::string_view ai_crawlers[] = {"gptbot",          "claudebot",     "claude-web",
                                            "google-extended", "perplexitybot", "ccbot"};

struct Group {
    std::vector<std::string_view> agents;
    bool has_rules = false;
    bool disallows_all = false;
};

/// The groups refer into `robots`, which is in lower case.
std::vector<Group> groups_of(std::string_view robots) {
    // Starts with one empty group, so `back()` is valid from the first line. A group without
    // agents matches no crawler.
    std::vector<Group> groups(1);
    for (std::string_view line : split(robots, "\n")) {
        if (trim(line).empty() && !groups.back().agents.empty()) groups.emplace_back();
        line = line.substr(0, line.find('#'));
        const size_t colon = line.find(':');
        if (colon == line.npos) continue;

        const std::string_view key = trim(line.substr(0, colon));
        const std::string_view value = trim(line.substr(colon + 1));
        if (key == "user-agent") {
            // Agent lines in a row share the rules below them; an agent line after a rule opens a
            // new group.
            if (groups.back().has_rules) groups.emplace_back();
            groups.back().agents.push_back(value);
        } else if (key == "allow" || key == "disallow" || key == "crawl-delay") {
            groups.back().has_rules = true;
            // Only a ban on the whole site counts: "disallow: /private" or an empty value leaves
            // the crawler allowed.
            groups.back().disallows_all |= key == "disallow" && value == "/";
        }
    }
    return groups;
}

/// The first group that names the crawler decides; failing that, the first for everybody.
bool is_allowed(const std::vector<Group>& groups, std::string_view crawler) {
    // The name is sought in all groups before "*", so a crawler with a group of its own escapes a
    // general ban, wherever that stands in the file.
    for (const std::string_view agent : {crawler, std::string_view("*")}) {
        for (const Group& group : groups) {
            if (std::ranges::count(group.agents, agent) > 0) return !group.disallows_all;
        }
    }
    return true;
}

}  // namespace

bool parse_robots_ai_allowed(std::string_view robots) {
    // Must outlive `groups`, whose agents are views into it. A byte order mark left in place would
    // spoil the first key, and its "user-agent" line would be missed.
    const std::string lower = to_ascii_lower(without_byte_order_mark(robots));
    const std::vector<Group> groups = groups_of(lower);
    return std::ranges::all_of(ai_crawlers,
                               [&](std::string_view crawler) { return is_allowed(groups, crawler); });
}

}  // namespace korvalune
