#pragma once

#include <memory>
#include <mutex>
#include <shared_mutex>
#include <span>
#include <stop_token>

#include "base/files.h"
#include "models/dashboard.h"
#include "models/log_entry.h"
#include "models/project.h"
#include "models/report.h"
#include "models/scan.h"
#include "models/schedule.h"
#include "models/settings.h"

namespace korvalune {

class Connection;

inline constexpr std::string_view database_file_name = "korvalune.db";

struct CompletedScanRank {
    std::string project_id;
    std::string keyword;
    std::optional<std::string> completed_at;
    std::optional<double> avg_rank;  ///< A missing rank counts as `max_rank`; none without results.
};

/// A completed scan as a history finds it, before it reads the scan's figures.
struct CompletedScanTime {
    std::string id;
    std::string keyword;
    std::optional<std::string> completed_at;
};

struct LogQuery {
    std::optional<std::string> category;
    std::optional<std::string> severity;
    std::optional<std::string> search;  ///< In the description or event key, as SQL's LIKE finds it.
    int64_t limit = -1;                 ///< Negative for no limit.
    int64_t offset = 0;
};

struct ApiUsage {
    std::string provider;
    std::string mode;
    std::optional<std::string> scan_id;
    int64_t points = 0;
    double cost_usd = 0;
};

struct NewReport {
    std::string project_id;
    std::string scan_id;
    std::string place_id;
    std::string business_name;
    ReportKind kind = ReportKind::Prospect;
    /// The scan's, kept with the report for its copy.
    std::optional<std::string> scan_keyword;
    std::optional<double> grid_spacing_meters;
    std::optional<std::string> scan_completed_at;
};

/// A report's summary as it is listed, with the stored score from which its overall score is to be read: by
/// the reader of scores, which the store does not know.
struct ListedReport {
    ReportSummary summary;
    std::optional<std::string> score_json;
};

/// A report that was already there, or one that was just made.
using ProspectReport = std::variant<ListedReport, ReportRecord>;

/// DataForSEO credentials that an older version left in the settings row.
struct LegacyCredentials {
    std::optional<std::string> login;
    std::optional<std::string> password;
};

/// What the store finds a listing's row by: a hash of its JSON text. Stored, so it never changes.
int64_t listing_digest(std::string_view listing_json);

/// The local store: one SQLite connection behind one lock, for any thread.
///
/// Each operation holds the lock for its own length and is atomic. Errors are SQLite's own texts. An id that
/// matches no row is no error: reads answer none or an empty list, and writes answer whether a row changed.
class Database {
public:
    /// The error of a write that refers to a row which is gone.
    static constexpr std::string_view foreign_key_failure = "FOREIGN KEY constraint failed";

    /// Opens or creates the file in `folder`, closes both to other users, and migrates it. A file that is
    /// corrupt, or from a newer version, is refused and left as it was.
    static Result<std::unique_ptr<Database>> open(const fs::path& folder);
    ~Database();

    const fs::path& path() const { return path_; }

    /// Keeps other threads out across several operations, for a read-modify-write. Never wait while holding
    /// it.
    [[nodiscard]] std::unique_lock<std::recursive_mutex> conn() { return std::unique_lock(mutex_); }

    /// Writes a consistent copy without the MCP token or credentials, for the user's eyes only. Refuses
    /// to replace a file. The copy shows at the target only once it is whole, and is made in the store's own
    /// folder on a connection of its own, without the lock, so that other reads and writes go on meanwhile.
    Result<> backup_to(const fs::path& target);

    // Projects

    Result<> create_project(const Project& project);
    Result<std::optional<Project>> get_project(const std::string& id);
    /// Last updated first.
    Result<std::vector<Project>> get_projects();
    /// Leaves `created_at` and `last_scan_ranks` as they are.
    Result<bool> update_project(const Project& project);
    Result<> update_last_scan_ranks(const std::string& project_id, const GridRanks& ranks);
    /// Answers the ids of the reports that went with it. Refused while one of them is unfinished. The project
    /// leaves every read at once, and its scans follow in short transactions.
    Result<std::vector<std::string>> delete_project_with_reports(const std::string& id);

    // Scans

    Result<> create_scan(const Scan& scan);
    Result<std::optional<Scan>> get_scan(const std::string& id);
    /// Last started first.
    Result<std::vector<Scan>> get_scans_by_project(const std::string& project_id);
    /// The project's completed scans, in no order: from these a history finds the few scans that it shows,
    /// without reading all of every scan that the project keeps.
    Result<std::vector<CompletedScanTime>> get_completed_scan_times(const std::string& project_id);
    /// Only raises the count, and only of a running scan.
    Result<> update_scan_progress(const std::string& id, int32_t completed);
    /// Gives an unfinished scan its final status, ended at `completed_at` (now when none is given); false
    /// when it had one already.
    Result<bool> update_scan_status_if_terminal(const std::string& id, ScanStatus status,
                                                std::optional<int32_t> completed,
                                                std::optional<std::string> completed_at = std::nullopt);
    Result<> update_scan_cost(const std::string& id, double cost_usd);
    /// Deleting a project's newest completed scan gives it the `last_scan_ranks` of the one before, or none.
    Result<bool> delete_scan(const std::string& id);
    /// Deletes all but the newest `keep` completed scans of a keyword, sparing any that an unfinished report
    /// still needs, in short transactions; answers how many went.
    Result<int> prune_scans(const std::string& project_id, const std::string& keyword, int64_t keep);
    /// Deletes the scans that a project's deletion, cut short, left behind, in short transactions, until none
    /// is left or a stop is requested; answers how many went.
    Result<int> delete_orphaned_scans(const std::stop_token& stop = {});
    Result<int> recover_interrupted_scans();
    Result<std::optional<std::string>> latest_completed_scan_at(const std::string& project_id);
    /// The dashboard's row of the project's newest completed scan, whose ranks are its `last_scan_ranks`;
    /// none without one.
    Result<std::optional<ScanHistoryRow>> get_newest_scan_statistics(const std::string& project_id);
    /// Whether a scan is running or a report collecting.
    Result<bool> has_in_flight_job();

    /// Stores each of its listings once for the whole store: a point refers to those that it shares.
    Result<> save_scan_result(const ScanResult& result);
    /// The same for several points, in one transaction: all of them are stored, or none.
    Result<> save_scan_results(std::span<const ScanResult> results);
    /// Ordered by result id. That is not the grid's order, but it is what a `point_index` refers to.
    Result<std::vector<ScanResult>> get_scan_results(const std::string& scan_id);
    /// The same, with each listing as its JSON text: for an answer that only passes them on, many times
    /// faster.
    Result<std::vector<WrittenScanResult>> get_written_scan_results(const std::string& scan_id);
    /// The same points' listings, each read once for the scan, and the places at which each point lists them.
    Result<ScanListingPlaces> get_scan_listing_places(const std::string& scan_id);
    /// The same for several scans, in the order given: a listing that several of them list is read once.
    Result<std::vector<ScanListingPlaces>> get_scans_listing_places(const std::vector<std::string>& scan_ids);
    /// Converts up to `points` (1 at least) points that an older version stored with their listings in
    /// full, in one transaction; answers whether any are left. Those points read the same before and after,
    /// so the conversion can stop at any time and resume where it stopped.
    Result<bool> convert_legacy_listings(int64_t points);
    /// Once the conversion of an older store has ended, gives back to the disk the pages that it freed:
    /// copies the store without them beside it, on a connection of its own while other reads and writes go
    /// on, and puts the copy in its place, holding the store only for that exchange. Answers false, and
    /// leaves the store as it is, when something was written to it meanwhile or another process has it open,
    /// so that it is tried again later; true once the store is compact, or has nothing to compact. The
    /// compaction is due until it is done, also across starts, and is done once. Call it on one thread at a
    /// time.
    Result<bool> compact_after_conversion();

    // Statistics, none of which reads a point's listings

    /// Last completed first.
    Result<ProjectDashboard> get_project_dashboard(const std::string& project_id);
    /// The dashboard's rows of a few scans, in no order. An id that matches no scan is passed over.
    Result<std::vector<ScanHistoryRow>> get_scan_statistics(const std::vector<std::string>& scan_ids);
    /// Keeps the totals of up to `scans` (1 at least) of the scans that an older version stored, in one
    /// transaction; answers whether any are left. A scan reads the same before and after, so this can stop
    /// at any time and resume where it stopped.
    Result<bool> total_earlier_scans(int64_t scans);
    /// What the project summaries need of the completed scans: the two newest that have results of each
    /// keyword of a project, and each project's latest, without its average. By project, then keyword, then
    /// last completed first.
    Result<std::vector<CompletedScanRank>> get_completed_scan_ranks();

    // The two ledgers, whose rows outlive their scans

    /// Counts a browser scan against today's local date.
    Result<> record_scan_usage(const std::string& scan_id, ScanOrigin origin);
    Result<int64_t> count_scans_today();
    Result<> insert_api_usage(const ApiUsage& usage);
    /// Keeps one row for a scan, however often its cost is brought up to date.
    Result<> upsert_api_usage_for_scan(const ApiUsage& usage);
    Result<SpendSummary> get_spend_summary();

    // Schedules

    Result<> create_schedule(const Schedule& schedule);
    Result<std::optional<Schedule>> get_schedule(const std::string& id);
    /// Both newest first.
    Result<std::vector<Schedule>> get_schedules();
    Result<std::vector<Schedule>> get_project_schedules(const std::string& project_id);
    /// Leaves `project_id`, `last_run_at` and `created_at` as they are.
    Result<bool> update_schedule(const Schedule& schedule);
    Result<> set_schedule_next_run(const std::string& id, const std::string& next_run_at);
    Result<> record_schedule_run(const std::string& id, const std::string& last_run_at,
                                 const std::string& next_run_at);
    Result<> delete_schedule(const std::string& id);

    // Settings

    /// With the MCP token.
    Result<AppSettings> get_settings();
    /// Everything but the MCP token.
    Result<> update_settings(const AppSettings& settings);
    Result<> update_close_action(CloseAction action);
    Result<std::optional<std::string>> get_mcp_token();
    Result<> set_mcp_token(const std::string& token);
    Result<LegacyCredentials> get_legacy_credentials();
    /// Also wipes them from the files.
    Result<> clear_legacy_credentials();

    // The system log

    /// Null details are none. A failed write is only printed.
    void log(LogCategory category, LogSeverity severity, std::string_view event_type,
             std::string_view description, const Json& details = {});
    /// Newest first.
    Result<std::vector<LogEntry>> get_logs(const LogQuery& query);
    Result<int> prune_logs(const std::string& cutoff);
    Result<> clear_all_logs();

    // Reports

    Result<ReportRecord> insert_report_row(const NewReport& report);
    /// Reuses the newest prospect report of that scan and place that has not failed.
    Result<ProspectReport> get_or_create_prospect_report(NewReport report);
    Result<std::optional<ReportRecord>> get_report(const std::string& id);
    /// The newest 200 that pass both filters.
    Result<std::vector<ListedReport>> list_reports(const std::optional<std::string>& project_id,
                                                   std::optional<ReportKind> kind);
    /// Queued to collecting.
    Result<bool> mark_report_collecting(const std::string& id);
    /// Collecting to complete.
    Result<bool> complete_report(const std::string& id, const std::string& sections_json,
                                 const std::string& score_json, uint32_t score_version);
    /// Queued or collecting to failed.
    Result<bool> fail_report(const std::string& id, const std::string& error);
    /// Only of a complete report.
    Result<bool> set_report_sections(const std::string& id, const std::string& sections_json,
                                     const std::string& score_json, uint32_t score_version);
    /// The empty text for a report without extras; none without the report.
    Result<std::optional<std::string>> get_report_extras_json(const std::string& id);
    /// Only of a complete report.
    Result<bool> set_report_extras_json(const std::string& id, const std::string& extras_json);
    /// Answers what was deleted.
    Result<std::optional<ReportRecord>> delete_report(const std::string& id);
    Result<int> recover_interrupted_reports();

private:
    Database(fs::path path, std::unique_ptr<Connection> connection);

    /// Runs `work` on the connection under the lock; what it throws becomes the error.
    template <class Work>
    auto run(Work work);

    /// Deletes the scans whose id and point count `selection` answers, a few in each transaction, and
    /// empties the write-ahead log afterwards; a stop leaves the rest between two transactions. Nobody may
    /// hold the lock around it.
    template <class... Parameters>
    Result<int> delete_scans_in_batches(const std::stop_token& stop, const std::string& selection,
                                        const Parameters&... parameters);

    /// Marks the store to be compacted; throws if it cannot.
    void mark_compaction_due();
    /// Answers whether the copy took the store's place; throws what failed.
    bool compact();

    fs::path path_;
    std::recursive_mutex mutex_;
    std::unique_ptr<Connection> connection_;
    /// Held, shared, by each connection beside the shared one for as long as it is open, and alone for the
    /// exchange of a compacted store, which no other connection may see.
    std::shared_mutex side_connections_;
};

}  // namespace korvalune
