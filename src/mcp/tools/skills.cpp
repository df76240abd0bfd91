/*
 * Serves guidance texts as markdown through two tools: one returns a section of the operational
 * skill, the other a single analyst skill chosen by name. The texts and the choice among them come
 * from the connection functions, and a choice they reject is returned to the caller through
 * or_refuse. Neither handler uses the application state.
 */
#include "connection/analyst_skills.h"
#include "connection/operational_skill.h"
#include "mcp/tools/registry.h"

namespace korvalune::mcp {
namespace {

struct SkillSectionParam {
    // Leaving this out is a valid request of its own, described as the quickstart plus a table of
    // contents, so it is passed on unset and not replaced by a section name.
    std::optional<std::string> section;

    static Record<SkillSectionParam> record() {
        return {
            "SkillSectionParam",
            {field("section", &SkillSectionParam::section)
                 .described("Optional section: quickstart (endpoint, auth, setup) | tools (the tool "
                            "reference) | speed (scan speed and resource use) | workflows (example and "
                            "recommended workflows) | notes (limits and gotchas) | all (the whole skill). "
                            "Omit to get the quickstart plus a table of contents.")}};
    }
};

struct AnalystSkillNameParam {
    std::string name;

    static Record<AnalystSkillNameParam> record() {
        // The list of valid names is built at run time, so this text follows analyst_skill_ids_csv
        // without edits. Being static, it is built once, on the first call, and stays alive after
        // record() returns.
        static const std::string description =
            fmt::format("Name of the analyst skill to load. Valid: {}.", analyst_skill_ids_csv());
        return {"AnalystSkillNameParam",
                {field("name", &AnalystSkillNameParam::name).described(description)}};
    }
};

// The unnamed AppState parameter keeps the same handler shape as the other tools, although nothing
// is read from it.
ToolResult get_mcp_skill_markdown(AppState&, const SkillSectionParam& arguments) {
    return json_result(TRY(or_refuse(select_skill_markdown(arguments.section))));
}

ToolResult get_mcp_analyst_skill(AppState&, const AnalystSkillNameParam& arguments) {
    return json_result(Json(TRY(or_refuse(analyst_skill_markdown(arguments.name)))));
}

}  // namespace

// The analyst skill names in the tool text below are typed by hand, unlike those in the parameter
// description. A skill that is added or renamed must be changed here as well.
Tools skill_tools() {
    return {
        tool("get_mcp_skill_markdown", get_mcp_skill_markdown,
             "Load the Korvalune operational skill — your instructions for driving Korvalune (endpoint, "
             "tools, object shapes, recommended workflows, daily-scan guardrail). Call this right after "
             "connecting. Without section it returns the quickstart plus a table of contents (with sizes) so "
             "you load only what you need; pass section: tools | speed | workflows | notes | all for the "
             "rest. Returns markdown text."),
        tool("get_mcp_analyst_skill", get_mcp_analyst_skill,
             "Load one of Korvalune's analyst skills by name — methodology for interpreting ranking data "
             "(rank diagnostics, competitor analysis, trends, keyword research, GBP audit, website audit, "
             "schedule planning) for producing prospect reports (writing them, and orchestrating them end to "
             "end), and for building white-label client reports. Pass name: rank-diagnostics | "
             "competitor-analysis | trend-analysis | keyword-research | gbp-audit | website-audit | "
             "schedule-planning | prospect-report | prospect-pipeline | client-report. Returns the skill as "
             "markdown text."),
    };
}

}  // namespace korvalune::mcp
