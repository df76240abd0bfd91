/*
 * Provides the tools that read, cancel and delete scans and report the day's usage; none of them
 * starts a scan. What is known about a scan is split between the engine, which can say whether it
 * still knows an id, and the database, which holds the rows and results. The get_scan handler
 * combines the two to decide whether waiting makes sense. The others make a single call and wrap
 * its answer, apart from the trimming of long result lists.
 */
#include "commands/scans.h"

#include "db/database.h"
#include "mcp/tools/common_arguments.h"
#include "mcp/tools/registry.h"
#include "scanner/scan_engine.h"

namespace korvalune::mcp {
namespace {

struct GetScanResultsParam {
    std::string id;
    // Unset and 0 mean different things: unset gives the default cap, while 0 switches the cap
    // off. That is why this is an optional and not a number with a default.
    std::optional<uint64_t> top_results;

    static Record<GetScanResultsParam> record() {
        return {
            "GetScanResultsParam",
            {
                field("id", &GetScanResultsParam::id).described("The Korvalune ID of the scan."),
                field("top_results", &GetScanResultsParam::top_results)
                    .described(
                        "Maximum number of businesses kept per grid point in top_results. Default 20; 0 = "
                        "unlimited (all stored businesses)."),
            }};
    }
};

// Polls until the scan is final, the wait is used up, or neither the engine nor the database knows
// the id. Each of these returns whatever was last read, so an unfinished scan is a normal answer.
ToolResult get_scan(AppState& app, const WaitParam& arguments, CallContext& call) {
    Wait wait(app.desktop.clock, call, arguments.wait_seconds);
    while (true) {
        // The engine first: a scan that it no longer knows has by then written whatever row it will have.
        const bool is_active = app.engine.scan_exists(arguments.id);
        // An empty result is not a failure, since the engine may know a scan that has no row yet.
        const std::optional<Scan> scan = TRY(get_scan_impl(app, arguments.id));
        // The row decides if there is one, otherwise the engine does. A running row is pending; no
        // row but a scan known to the engine is pending too; with neither, the call returns at
        // once with an empty value instead of waiting for an id that nobody knows.
        const bool is_pending = scan ? !is_final(scan->status) : is_active;
        if (!is_pending || !wait.keep_waiting()) return json_result(scan);
    }
}

// Trims only the local copies, so the stored results stay complete and a later call with a larger
// cap still gets them. Fields other than top_results are left as they were read.
ToolResult get_scan_results(AppState& app, const GetScanResultsParam& arguments) {
    std::vector<WrittenScanResult> results = TRY(app.db.get_written_scan_results(arguments.id));
    const uint64_t cap = arguments.top_results.value_or(max_rank);
    for (WrittenScanResult& result : results) {
        // The size test matters because resize also grows a vector. With a cap of 20, a point with
        // 35 businesses keeps the first 20 and one with 7 stays at 7, where a bare resize would
        // pad it with 13 blank entries. The test for 0 comes first because resizing to 0 would
        // empty the list.
        if (cap != 0 && result.top_results.size() > cap) result.top_results.resize(cap);
    }
    return json_result(results);
}

ToolResult cancel_scan(AppState& app, const IdParam& arguments) {
    TRY(cancel_scan_impl(app, arguments.id));
    return confirmation("cancelled");
}

// Has no status check of its own, unlike report_delete. The refusal of running or queued scans
// that the tool text promises rests on delete_scan_impl.
ToolResult delete_scan(AppState& app, const IdParam& arguments) {
    TRY(delete_scan_impl(app, arguments.id));
    return confirmation("deleted");
}

ToolResult get_daily_scan_info(AppState& app) {
    return json_result(Json(TRY(get_daily_scan_info_impl(app.db))));
}

}  // namespace

// The figure of 20 businesses is written out here and in the parameter text, while the code uses
// max_rank. All three must change together.
Tools scan_tools() {
    return {
        tool("get_scan", get_scan,
             with_long_wait_rule("Get a single scan by its ID. Pass wait_seconds (max 120) to block until "
                                 "the scan leaves pending/running instead of polling.")),
        tool("get_scan_results", get_scan_results,
             "Get the per-grid-point results for a completed (or in-progress) scan. Each "
             "point's top_results is capped to the first 20 businesses to bound the response "
             "size; pass top_results: 0 for all of them. rank and found describe the project's "
             "own business and are never affected by the cap."),
        tool("cancel_scan", cancel_scan, "Cancel a running or queued scan."),
        tool("delete_scan", delete_scan,
             "Delete a scan and its results by scan ID. Destructive. Rejects if the scan is "
             "running or queued — cancel it first."),
        tool("get_daily_scan_info", get_daily_scan_info,
             "Advisory daily scan usage: how many NATIVE (local browser) scans have run today "
             "(since local midnight; DataForSEO API scans are not counted), plus the soft "
             "limit (40), a traffic-light health field (\"green\" up to 30, \"yellow\" 31-40, "
             "\"red\" above 40), and whether the auto-concurrency-step-down is currently "
             "active. This is advisory only: scans are never refused or blocked for "
             "daily-count reasons. Above the soft limit, native scans still run but "
             "concurrency automatically steps down to 1 to protect the shared IP from Google "
             "Maps blocking. Warn the user when health is yellow or red (many local scans "
             "share one IP with Google Maps) and suggest DataForSEO API scans for further "
             "volume, since they do not count. The monthly DataForSEO spend cap is a separate "
             "mechanism and still applies to API scans. Call this before starting many scans."),
    };
}

}  // namespace korvalune::mcp
