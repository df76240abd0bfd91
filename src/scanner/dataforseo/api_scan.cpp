/*
 * Checks whether a scan can be paid for through DataForSEO, and runs it. The check before the
 * start compares the account's balance with the points to search; the run loads the account again,
 * tests the monthly cap, and then hands the points to the live or the queue mode.
 */
#include "scanner/dataforseo/api_scan.h"

#include "base/log.h"
#include "scanner/dataforseo/modes.h"

namespace korvalune {
namespace {

Result<DataforseoCredentials> load_account(SecretStore& secrets, std::string when_missing) {
    auto account = TRY(explain(credentials::load_with(secrets), "Failed to read DataForSEO credentials: {}"));
    if (!account) return fail(std::move(when_missing));
    return std::move(*account);
}

// No cap means no limit. If the month's spend cannot be read, the scan fails rather than going on
// unchecked.
Result<> check_monthly_cap(const ScanRun& run, ApiMode mode) {
    const std::optional<double> cap = run.job.settings.dataforseo_monthly_cap_usd;
    if (!cap) return {};
    const SpendSummary spend = TRY(explain(run.services.db.get_spend_summary(),
                                           "Failed to read the spend summary for the monthly cap check: {}"));
    const double projected = projected_month_spend(0, run.points.size(), mode, spend.month_usd);
    // Reaching the cap is already too much: with a cap of 50, a projection of 49.99 passes and 50
    // is refused.
    if (projected < *cap) return {};

    const std::string refusal = monthly_cap_refusal_message(projected, *cap);
    print_diagnostic("[DataForSEO] Scan {} refused at run start: {}", run.job.scan_id, refusal);
    run.log(LogSeverity::Warning, "dataforseo_monthly_cap_met",
            fmt::format("DataForSEO scan refused at run start for '{}': {}", run.job.keyword, refusal),
            Json::object({{"projected_usd", projected}, {"monthly_cap", *cap}}));
    return fail(refusal);
}

}  // namespace

Result<> check_dataforseo_account(const ScanRun& run, const std::stop_token& stop) {
    const auto account = TRY(load_account(run.services.secrets, "DataForSEO credentials are not configured"));
    const double balance =
        TRY(DataforseoClient(run.services.urls.dataforseo, account, stop).test_connection());
    return balance_sufficient(run.points.size(), api_mode_of(run.job.settings.dataforseo_mode), balance);
}

Result<> run_dataforseo_scan(ScanRun& run) {
    const auto account = TRY(load_account(
        run.services.secrets, "DataForSEO credentials became unavailable after the scan started"));
    const ApiMode mode = api_mode_of(run.job.settings.dataforseo_mode);
    print_diagnostic("[DataForSEO] Scan {} executing {} points in '{}' mode (business: '{}')",
                     run.job.scan_id, run.points.size(), word_of(mode), run.job.project.business_name);
    // From here on these points no longer count as queued, even if the cap then refuses the scan.
    // The claim's destructor will not subtract them a second time.
    run.job.api_points_claim.release();
    TRY(check_monthly_cap(run, mode));

    dataforseo::ApiScan scan{run, mode, {run.services.urls.dataforseo, account, run.quitting}};
    // The outcome is held rather than passed to TRY, which would return early on a failure and
    // skip recording the spend.
    Result<> outcome = mode == ApiMode::Live ? run_dataforseo_live(scan) : run_dataforseo_queue(scan);
    scan.record_spend();
    return outcome;
}

}  // namespace korvalune
