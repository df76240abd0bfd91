/*
 * Starts a scan for an MCP client and answers with its id, a rough duration and its place in the
 * queue. Project, keyword and settings are read first, and a failure there ends the call before
 * anything is enqueued. An API scan must then pass the monthly cap, while a browser scan can only
 * pick up a warning. The cap check, the warning and the enqueueing share one lock, held until the
 * reply is built.
 */
#include <mutex>

#include "commands/lookups.h"
#include "commands/scans.h"
#include "db/database.h"
#include "mcp/tools/registry.h"
#include "ranking/grid.h"
#include "scanner/daily_usage.h"
#include "scanner/dataforseo/prices.h"
#include "scanner/scan_engine.h"

namespace korvalune::mcp {
namespace {

// Both the input schema and the reading of the arguments come from record(), so changing a key
// there changes the tool's interface.
struct StartScanParam {
    std::string project_id;
    std::string keyword;

    static Record<StartScanParam> record() {
        return {"StartScanParam",
                {
                    field("project_id", &StartScanParam::project_id)
                        .described("The Korvalune ID of the project to scan."),
                    field("keyword", &StartScanParam::keyword).described("The search keyword to scan for."),
                }};
    }
};

// Passes at once when the API is off or no cap is set. Meeting the cap is already too much: under
// a cap of 10.00 a projected 9.99 passes and 10.00 is refused. An unreadable spend summary stops
// the scan too, but as an error, not a refusal.
Result<void, ToolFailure> require_room_under_cap(AppState& app, const AppSettings& settings, size_t points) {
    if (!settings.dataforseo_enabled || !settings.dataforseo_monthly_cap_usd) return {};
    const double cap = *settings.dataforseo_monthly_cap_usd;
    const double spent = TRY(app.db.get_spend_summary()).month_usd;
    const double projected = projected_month_spend(app.engine.queued_api_points(), points,
                                                   api_mode_of(settings.dataforseo_mode), spent);
    if (projected < cap) return {};
    return refuse(fmt::format(
        "Refused: this month's DataForSEO spend is projected at ${:.2f} (recorded spend plus queued scans and "
        "this one's estimate), which meets the ${:.2f} cap set in Korvalune. Ask the user to raise the cap in "
        "Settings or wait for next month.",
        projected, cap));
}

/// For one more browser scan. It is only advice, so a count that cannot be read is 0.
std::optional<std::string> daily_heads_up(AppState& app) {
    // The 1 is the scan about to start: 28 counted today and 2 queued give 31.
    const int64_t count =
        app.db.count_scans_today().value_or(0) + static_cast<int64_t>(app.engine.queued_native_scans()) + 1;
    if (count <= daily_comfortable_limit) return std::nullopt;
    return fmt::format(
        "Heads-up: local browser scans share one IP with Google Maps, and this scan "
        "brings today's local scan count to {} of the {} daily soft limit. Above the "
        "limit, scan concurrency automatically steps down to protect the IP; scans are "
        "never refused, and DataForSEO API scans do not count.",
        count, daily_soft_limit);
}

// Covers this scan alone. For 49 points the browser gives 4 * 49 + 30 = 226, standard mode a flat
// 900, priority mode 139 and the remaining mode 79.
size_t estimate_seconds(const AppSettings& settings, size_t points) {
    if (!settings.dataforseo_enabled) return 4 * points + 30;
    const ApiMode mode = api_mode_of(settings.dataforseo_mode);
    if (mode == ApiMode::Standard) return 900;
    if (mode == ApiMode::Priority) return points + 90;
    // Multiplying first matters in whole numbers: 49 * 7 / 10 is 34, while 7 / 10 on its own is 0.
    return points * 7 / 10 + 45;
}

ToolResult start_agent_scan(AppState& app, const StartScanParam& arguments) {
    const Project project = TRY(require_project(app.db, arguments.project_id));
    const std::string keyword = TRY(require_keyword(arguments.keyword));
    const AppSettings settings = TRY(app.db.get_settings());
    const bool uses_api = settings.dataforseo_enabled;
    const size_t points = generate_grid(project).size();

    // One start at a time: calls made side by side must not all fit into the same room under the cap.
    static std::mutex starting;
    const std::scoped_lock lock(starting);
    TRY(require_room_under_cap(app, settings, points));
    // Must come before enqueue_scan, because daily_heads_up adds this scan to the count itself.
    const std::optional<std::string> warning = uses_api ? std::nullopt : daily_heads_up(app);
    const std::string scan_id =
        TRY(app.engine.enqueue_scan(project, keyword, settings, ScanOrigin::Mcp,
                                    uses_api ? PendingNativeClaim() : app.engine.claim_native_scan()));

    // For queue_ahead this scan is taken off, so 3 queued jobs give 2. The max keeps the unsigned
    // subtraction from wrapping round when the queue is already empty again.
    Json reply = Json::object({
        {"scan_id", scan_id},
        {"provider", uses_api ? "dataforseo" : "native"},
        {"api_mode", uses_api ? Json(settings.dataforseo_mode) : Json()},
        {"total_points", points},
        {"queue_ahead", std::max<size_t>(app.engine.queued_jobs(), 1) - 1},
        {"estimate_seconds", estimate_seconds(settings, points)},
        {"estimate_note",
         "Rough; queued jobs ahead add their own time. Use get_scan with wait_seconds "
         "instead of a polling loop."},
    });
    if (warning) reply.set("warning", *warning);
    return json_result(reply);
}

}  // namespace

// The 31 in this text is written by hand and has to follow daily_comfortable_limit.
Tools start_scan_tools() {
    return {tool("start_scan", start_agent_scan,
                 "Start a new scan for a project's keyword. Returns { scan_id, provider "
                 "(dataforseo|native), api_mode, total_points, queue_ahead, estimate_seconds, "
                 "estimate_note }. The scan runs in the background; wait with get_scan(id, "
                 "wait_seconds) instead of a polling loop. There is no daily scan cap: scans are "
                 "never refused for daily-count reasons, but when the accepted scan will run on "
                 "the local browser and brings today's local count to yellow or red (31 or more), "
                 "the response carries a warning field to relay to the user. Agent DataForSEO "
                 "usage is capped by the user's optional monthly spend cap; a capped request is "
                 "refused with the reason. Only the user can change the cap, in the app.")};
}

}  // namespace korvalune::mcp
