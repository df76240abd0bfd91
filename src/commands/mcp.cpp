#include "commands/mcp.h"

#include "connection/analyst_skills.h"
#include "connection/client_setup.h"
#include "connection/endpoint.h"
#include "connection/mcp_status.h"
#include "connection/operational_skill.h"
#include "db/database.h"

namespace korvalune {
namespace {

struct McpTokenInfo {
    std::optional<std::string> token;
    std::string endpoint;
    uint16_t port = 0;
    bool running = false;
    std::optional<std::string> last_error;

    static Record<McpTokenInfo> record();
};

Record<McpTokenInfo> McpTokenInfo::record() {
    return {"McpTokenInfo",
            {
                field("token", &McpTokenInfo::token),
                field("endpoint", &McpTokenInfo::endpoint),
                field("port", &McpTokenInfo::port),
                field("running", &McpTokenInfo::running),
                field("last_error", &McpTokenInfo::last_error),
            }};
}

struct McpSkillInfo {
    std::string id;
    std::string title;
    std::string summary;
    std::string kind;

    static Record<McpSkillInfo> record();
};

Record<McpSkillInfo> McpSkillInfo::record() {
    return {"McpSkillInfo",
            {
                field("id", &McpSkillInfo::id),
                field("title", &McpSkillInfo::title),
                field("summary", &McpSkillInfo::summary),
                field("kind", &McpSkillInfo::kind),
            }};
}

Result<McpTokenInfo> get_mcp_info(AppState& app) {
    const std::optional<std::string> token = TRY(app.db.get_mcp_token());
    const McpStatus::Snapshot status = app.mcp_status.snapshot();
    const uint16_t port = status.port != 0 ? status.port : configured_port();
    return McpTokenInfo{token, mcp_endpoint(port), port, status.running, status.last_error};
}

Result<std::string> rotate_mcp_token(Database& db) {
    const std::string token = generate_token();
    TRY(db.set_mcp_token(token));
    return token;
}

Result<Json> get_setup_prompt(AppState& app) {
    const McpTokenInfo info = TRY(get_mcp_info(app));
    return Json::object({{"prompt", build_setup_prompt(info.endpoint, info.token)}});
}

Result<std::vector<McpClientConfig>> get_mcp_client_configs(AppState& app) {
    const McpTokenInfo info = TRY(get_mcp_info(app));
    return build_client_configs(info.endpoint, info.token, app.desktop.folders.home,
                                app.desktop.folders.program_settings);
}

std::vector<McpSkillInfo> list_mcp_skills(AppState&) {
    std::vector<McpSkillInfo> skills = {
        {"operational", "Korvalune operational skill",
         "How to drive Korvalune: endpoint, tools, object shapes, workflows, the daily-scan guardrail.",
         "operational"}};
    for (const AnalystSkill& skill : analyst_skills()) {
        skills.push_back(
            {std::string(skill.id), std::string(skill.title), std::string(skill.description), "analyst"});
    }
    return skills;
}

Result<std::string> get_mcp_analyst_skill(AppState&, const std::string& name) {
    return std::string(TRY(analyst_skill_markdown(name)));
}

std::string get_mcp_skill_markdown(AppState&) {
    return std::string(skill_markdown());
}

}  // namespace

Commands mcp_commands() {
    return {
        command("get_mcp_info", get_mcp_info),
        command("rotate_mcp_token", rotate_mcp_token),
        command("get_setup_prompt", get_setup_prompt),
        command("get_mcp_client_configs", get_mcp_client_configs),
        command("list_mcp_skills", list_mcp_skills),
        command("get_mcp_analyst_skill", get_mcp_analyst_skill, "name"),
        command("get_mcp_skill_markdown", get_mcp_skill_markdown),
    };
}

}  // namespace korvalune
