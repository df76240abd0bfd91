/*
 * Lets a client read the application settings and replace them, except for a few values that stay
 * as they are. A write starts from the client's object, puts the stored values back over the
 * protected fields and only then saves.
 */
#include "commands/settings.h"

#include "db/database.h"
#include "mcp/tools/registry.h"

namespace korvalune::mcp {
namespace {

// Holds a complete AppSettings, not a set of changes, so a client should start from what
// get_settings returned.
struct UpdateSettingsParam {
    AppSettings settings;

    static Record<UpdateSettingsParam> record() {
        return {
            "UpdateSettingsParam",
            {field("settings", &UpdateSettingsParam::settings)
                 .described("Full AppSettings object. The mcp_token field is ignored on write — rotate it in "
                            "the GUI.")}};
    }
};

ToolResult get_settings(AppState& app) {
    return json_result(TRY(get_settings_impl(app.db)));
}

ToolResult update_settings(AppState& app, const UpdateSettingsParam& arguments) {
    // Kept until the function returns, so that reading the stored values and writing them back
    // belong together. Otherwise a change made by the user in between could be overwritten with
    // the older value.
    const auto hold = app.db.conn();
    const AppSettings stored = TRY(app.db.get_settings());

    // What may be spent, where files go and which program runs are the user's alone to decide.
    AppSettings wanted = arguments.settings;
    // The request is not rejected for differing here; its value is just replaced. With a stored
    // cap of 50 and a request for 500, 50 is saved. Because wanted begins as a copy of the
    // request, any further setting reserved for the user needs its own line here.
    wanted.dataforseo_monthly_cap_usd = stored.dataforseo_monthly_cap_usd;
    wanted.download_path = stored.download_path;
    wanted.chrome_path = stored.chrome_path;
    // Cleared and not copied from the stored settings, so whatever token the client sent never
    // reaches update_settings_impl.
    wanted.mcp_token.reset();
    return json_result(TRY(update_settings_impl(app.db, wanted)));
}

}  // namespace

Tools settings_tools() {
    return {
        tool("get_settings", get_settings, "Get the current Korvalune application settings."),
        tool(
            "update_settings", update_settings,
            "Update Korvalune application settings (full replace). dataforseo_enabled and "
            "dataforseo_mode are part of the full replace like every other field; valid "
            "dataforseo_mode values are \"live\" (fastest, all points at once), \"priority\" "
            "(queue, ~1 min), and \"standard\" (cheapest queue tier, ~5–45+ min) — anything "
            "else is normalized to \"live\". concurrency clamps to 1–3 with enforced min/max "
            "delay floors per level (2000/3000/4500 ms — higher concurrency means longer "
            "mandatory delays; see the \"Scan speed and resource use\" skill section). "
            "DataForSEO credentials are never exposed or writable through this tool — "
            "configure them via the GUI, like the mcp_token. Returns the sanitized settings "
            "(mcp_token is redacted from the response). The mcp_token field in the request is "
            "ignored — rotate it via the GUI."
            " chrome_path, download_path and dataforseo_monthly_cap_usd keep their stored values whatever is "
            "sent: only the user can change them, in the app."),
    };
}

}  // namespace korvalune::mcp
