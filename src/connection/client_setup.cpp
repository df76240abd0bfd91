/*
 * Builds the texts that connect an assistant to the local server: a prompt to paste, and a
 * configuration snippet for each client. Both take the endpoint and the token from the caller, and
 * both still give a result without a token. Nothing is written to disk; the paths are only told to
 * the user.
 */
#include "connection/client_setup.h"

#include "connection/analyst_skills.h"

namespace korvalune {
namespace {

// A format string: the names in braces are filled in by build_setup_prompt, and each needs an
// argument of the same name there. A brace meant as plain text would have to be doubled. The line
// breaks and blank lines reach the user as they stand.
constexpr std::string_view setup_prompt =
    R"(I use Korvalune, a local SEO rank tracker for Google Maps. It runs a local MCP (Model Context Protocol) server on this machine that I'd like you to connect to.

Connection details:
- Endpoint (Streamable HTTP): {endpoint}
- Authorization header: Authorization: Bearer {bearer}

Add this as an MCP server in your configuration (wherever you keep MCP server config). Like any MCP server, the connection only takes effect after this session is restarted, so once you have written the configuration, ask me to restart the session (or the app). The server is loopback-only (127.0.0.1), so both Korvalune and I must be running on this same machine.

After the restart, call the `get_mcp_skill_markdown` tool to load your operating instructions, then `get_mcp_analyst_skill` for the analytical skills you need (valid names: {analyst_skills}). Then give me a brief overview of what you can now do for me: read my projects, run scans, analyse ranking patterns, set up scheduled scans during business hours, and audit my business profile and website.

Korvalune's app has no report screens, so you build all my reports. For a white-label client report, get the data and maps from `get_project_period_summary`, `get_keyword_history` and `export_scan_image`, follow the `client-report` analyst skill or the `korvalune-client-report` prompt, and ask me once for my branding.

You can also build a prospect report, end to end, for any business seen in a scan: call `report_create`, poll `report_get` until collection completes, supply missing data and images with `report_set_data` and `report_set_assets`, write every entry listed in `needs` with `report_set_section`, then export HTML or PDF with `report_render`. Enrich a report with `report_run_market` and `report_set_extras`, and compare two with `report_compare`. The `prospect-pipeline` analyst skill covers finding and working through prospects; create the project of a new prospect with kind `prospect`. The `korvalune-prospect-report` prompt has the full playbook.

Korvalune must stay running for the connection to work — it's a background task inside the desktop app.)";

// The result has mcpServers on the outside, then korvalune, then the headers and the url. Building
// it as Json leaves the quoting and escaping to dump. Without a token the header value is just
// "Bearer " with nothing after it.
std::string client_snippet(const std::string& endpoint, const std::optional<std::string>& token) {
    const Json headers = Json::object({{"Authorization", "Bearer " + token.value_or("")}});
    const Json server = Json::object({{"headers", headers}, {"url", endpoint}});
    return Json::object({{"mcpServers", Json::object({{"korvalune", server}})}}).dump(JsonLayout::Indented);
}

}  // namespace

std::string build_setup_prompt(const std::string& endpoint, const std::optional<std::string>& token) {
    // fmt::runtime skips the check at compile time, so a wrong field name in the prompt shows up
    // only as an exception when this runs.
    return fmt::format(fmt::runtime(setup_prompt), fmt::arg("endpoint", endpoint),
                       fmt::arg("bearer", token.value_or("<generate a token in Korvalune first>")),
                       fmt::arg("analyst_skills", analyst_skill_ids_csv()));
}

// The clients share one snippet and differ in the path and in the advice on merging it.
std::vector<McpClientConfig> build_client_configs(const std::string& endpoint,
                                                  const std::optional<std::string>& token,
                                                  const fs::path& home, const fs::path& program_settings) {
    const std::string snippet = client_snippet(endpoint, token);
    const fs::path settings = program_settings.empty() ? "." : program_settings;
    // The values are matched to the members by position, and all the members are strings.
    // Reordering the struct would swap them without a compile error. The generic entry has an
    // empty path, as its place depends on the client.
    return {
        {"claude-desktop", "Claude Desktop", settings / "Claude/claude_desktop_config.json", snippet, "json",
         "Merge the \"mcpServers\" object into your existing claude_desktop_config.json — do NOT replace the "
         "whole file (you may already have a \"preferences\" key)."},
        {"cursor", "Cursor", home / ".cursor/mcp.json", snippet, "json",
         "Merge into ~/.cursor/mcp.json (global). Cursor also supports per-project .cursor/mcp.json."},
        {"generic", "Other / generic", "", snippet, "json",
         "For other MCP clients (e.g. Hermes, ZCode), add a streamable-HTTP server pointing at <endpoint> with "
         "header Authorization: Bearer <token>. See your client's docs for the config file location."},
    };
}

// Pairs each member with its outside name. The names are spelled out, so renaming a member in C++
// does not change them, and a new member needs a line of its own here.
Record<McpClientConfig> McpClientConfig::record() {
    return {"McpClientConfig",
            {
                field("id", &McpClientConfig::id),
                field("name", &McpClientConfig::name),
                field("config_path", &McpClientConfig::config_path),
                field("snippet", &McpClientConfig::snippet),
                field("format", &McpClientConfig::format),
                field("merge_note", &McpClientConfig::merge_note),
            }};
}

}  // namespace korvalune
