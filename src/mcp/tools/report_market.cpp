/*
 * Buys the monthly search volume for a report's keyword and keeps it in the report's extras. The
 * report, its scan's keyword, the spending cap, the account and the project are checked before the
 * paid request goes out. The request runs outside any edit, and its answer is stored afterwards in
 * a short edit that does not let a failed look-up replace a good earlier one.
 */
#include "base/log.h"
#include "base/text.h"
#include "mcp/tools/common_arguments.h"
#include "mcp/tools/registry.h"
#include "mcp/tools/report_edits.h"
#include "net/service_urls.h"
#include "reports/agent/extras_rules.h"
#include "reports/collectors/market/location.h"
#include "reports/collectors/market/search_volume.h"
#include "reports/pipeline/stored.h"

namespace korvalune::mcp {
namespace {

// Flat amount logged for a look-up answered without error, not read from the reply; 10,000 of them
// add up to one dollar.
constexpr double lookup_cost_usd = 0.0001;

/// One that the extras would refuse is refused here, before it is paid for.
Result<std::string> keyword_of(Database& db, const ReportRecord& report) {
    const std::optional<Scan> scan = TRY(db.get_scan(report.scan_id));
    if (!scan)
        return fail("the scan behind this report is no longer available, so its keyword cannot be looked up");
    const std::string keyword(trim(scan->keyword));
    if (keyword.empty()) return fail("this report's scan has no keyword to look up");
    // Only the leading characters up to the limit are checked, so a keyword is not refused merely
    // for being long. The full one is returned.
    TRY(validate_market_keyword(first_characters(keyword, max_market_keyword_characters)));
    return keyword;
}

/// The user's account, provided that it may be spent from.
Result<DataforseoCredentials> usable_account(AppState& app) {
    const AppSettings settings = TRY(app.db.get_settings());
    if (const auto cap = settings.dataforseo_monthly_cap_usd; cap && settings.dataforseo_enabled) {
        const double spent = TRY(app.db.get_spend_summary()).month_usd;
        // Reaching the cap is enough: with 5.00 spent of 5.00 the look-up is refused, while at
        // 4.99 it goes ahead. The comparison is skipped when no cap is set or DataForSEO is off,
        // and the latter is caught below.
        if (spent >= *cap) {
            return fail(
                "Refused: this month's DataForSEO spend (${:.2f}) has reached the ${:.2f} cap set in Korvalune. "
                "Ask the user to raise the cap in Settings or wait for next month.",
                spent, *cap);
        }
    }
    const std::optional<DataforseoCredentials> account = TRY(credentials::load_with(app.secrets));
    if (!account || !settings.dataforseo_enabled)
        return fail("Search volume uses your DataForSEO credits — connect DataForSEO in Settings first");
    return *account;
}

Result<MarketData> look_up_demand(AppState& app, const ReportRecord& report) {
    const std::string keyword = TRY(keyword_of(app.db, report));
    // Not ended by the call's client: a look-up that has been sent is paid for, and its cost is counted
    // against the month's cap only once it is answered.
    DataforseoClient client(app.urls.dataforseo, TRY(usable_account(app)), app.quitting);
    const std::optional<Project> project = TRY(app.db.get_project(report.project_id));
    if (!project)
        return fail(
            "the project behind this report is no longer available, so its location cannot be derived");

    const MarketData market =
        TRY(fetch_search_volume_at(client, keyword, derive_location(project->address), now_rfc3339()));
    // A provider's failure is a value here, not an error of this function, so the caller can store
    // it. It returns before any cost is logged.
    if (market.error) return market;
    // The answer has already been paid for, so trouble with logging its cost is printed and the
    // data is still returned.
    if (const Result<> recorded =
            app.db.insert_api_usage({"dataforseo", "live", std::nullopt, 1, lookup_cost_usd});
        !recorded) {
        print_diagnostic("[DataForSEO] Failed to record market-lookup cost for report {}: {}", report.id,
                         recorded.error());
    }
    return market;
}

ToolResult report_run_market(AppState& app, const IdParam& arguments) {
    TRY(client_audit_refusal(app.db, arguments.id));
    const ReportRecord report =
        TRY(load_complete_report(app.db, arguments.id, "collecting search volume", "no keyword to look up"));
    const MarketData market = TRY(look_up_demand(app, report));

    const auto store = [&](ReportExtras& extras) -> Result<> {
        const bool has_good_data = extras.market && !extras.market->error;
        // A success replaces whatever is stored; a failure does so only if there is nothing yet or
        // the earlier look-up failed too. A stored volume thus survives a later outage.
        if (!market.error || !has_good_data) extras.market = market;
        return {};
    };
    TRY(edit_outcome(update_report_extras(app.db, report.id, store),
                     fmt::format("report {} is no longer available", report.id)));

    // What the report holds now, which after a failed look-up may be an earlier one's, with this one's error.
    MarketData stored = TRY(get_report_extras(app.db, report.id)).market.value_or(market);
    // Changes this local copy alone, so the error reaches the caller while the report keeps its
    // good data.
    if (market.error) stored.error = market.error;
    return json_result(stored);
}

}  // namespace

Tools report_market_tools() {
    return {tool("report_run_market", report_run_market,
                 "Look up the monthly Google search volume for a COMPLETE report's keyword via "
                 "DataForSEO and store it on the report (the leave-behind cites it as market "
                 "demand)."
                 " DataForSEO must be enabled and connected on Korvalune's Settings page. "
                 "BILLS the user's DataForSEO account (a fraction of a cent per call), so run it "
                 "once per report, not speculatively. A provider-side failure is stored and "
                 "returned with error set instead of failing the call. Returns the stored market "
                 "data { keyword, monthly_searches, source, collected_at, error }.")};
}

}  // namespace korvalune::mcp
