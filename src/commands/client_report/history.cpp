/*
 * Lists a project's completed scans cheaply, marks those that a reply needs, reads the statistics
 * of the marked ones, and then groups the rows by keyword and turns them into rounded metrics. The
 * period summary builds on the same helpers in the same order. Groups point into the row list, so
 * it must neither grow nor be sorted again while they are in use.
 */
#include "commands/client_report/history.h"

#include <algorithm>
#include <map>

#include "base/numbers.h"
#include "base/text.h"

namespace korvalune::client_report {
namespace {

constexpr uint64_t default_history_limit = 12;
constexpr uint64_t max_history_limit = 52;

std::optional<double> difference(std::optional<double> earlier, std::optional<double> later) {
    if (!earlier || !later) return std::nullopt;
    // Rounded again, because the difference of two rounded doubles can carry binary noise: 0.3
    // less 0.1 is 0.19999999999999998, reported as 0.2.
    return round_to(*later - *earlier, 2);
}

KeywordHistory history_of(const KeywordGroup& group, size_t limit) {
    KeywordHistory history{group.keyword, group.tracked};
    const auto& rows = group.rows;
    // The min keeps the unsigned subtraction from wrapping: with a limit of 12, 15 rows start at
    // index 3 and 5 rows at 0.
    for (size_t index = rows.size() - std::min(rows.size(), limit); index < rows.size(); ++index) {
        HistoryEntry entry{metrics(rows[index]->scan)};
        // The first scan shown is compared with the one just before the window, so that row needs
        // its statistics as well. A keyword's very first scan has no change.
        if (index > 0) entry.change_vs_previous = change_between(metrics(rows[index - 1]->scan), entry);
        history.scans.push_back(std::move(entry));
    }
    return history;
}

}  // namespace

Result<Project> load_project(Database& db, const std::string& id) {
    std::optional<Project> project = TRY(db.get_project(id));
    if (!project) return fail("Project {} not found", id);
    return std::move(*project);
}

Result<std::vector<HistoryRow>> completed_rows(Database& db, const std::string& project_id) {
    // Sorted before they become rows, which are many times larger.
    std::vector<std::pair<Timestamp, CompletedScanTime>> scans;
    for (CompletedScanTime& scan : TRY(db.get_completed_scan_times(project_id))) {
        const std::optional<Timestamp> completed = parse_rfc3339(trim(scan.completed_at.value_or("")));
        if (completed) scans.emplace_back(*completed, std::move(scan));
    }
    // The id breaks ties between scans completed at the same moment, so which one counts as the
    // latest does not vary between calls.
    std::ranges::sort(scans, {}, [](const auto& scan) { return std::tie(scan.first, scan.second.id); });
    std::vector<HistoryRow> rows;
    rows.reserve(scans.size());
    for (auto& [completed, scan] : scans) {
        rows.push_back({completed,
                        {
                            .id = std::move(scan.id),
                            .keyword = std::move(scan.keyword),
                            .status = ScanStatus::Completed,
                            .completed_at = std::move(scan.completed_at),
                        }});
    }
    return rows;
}

Result<> read_statistics(Database& db, std::vector<HistoryRow>& rows, const std::vector<bool>& needed) {
    std::vector<std::string> ids;
    for (size_t index = 0; index < rows.size(); ++index) {
        // Expects `needed` to have one flag for each row.
        if (needed[index]) ids.push_back(rows[index].scan.id);
    }
    std::map<std::string, ScanHistoryRow> statistics;
    for (ScanHistoryRow& scan : TRY(db.get_scan_statistics(ids))) {
        // Copied first, because the scan that holds it is moved in the next statement.
        std::string id = scan.id;
        statistics.insert_or_assign(std::move(id), std::move(scan));
    }
    for (size_t index = 0; index < rows.size(); ++index) {
        const auto found = needed[index] ? statistics.find(rows[index].scan.id) : statistics.end();
        // Replaces the whole scan, keyword included, but not the parsed completion time that the
        // order rests on. A marked row for which no statistics came back stays as it was.
        if (found != statistics.end()) rows[index].scan = std::move(found->second);
    }
    return {};
}

std::vector<KeywordGroup> keyword_groups(const std::vector<std::string>& tracked,
                                         const std::vector<HistoryRow>& rows) {
    std::vector<KeywordGroup> groups;
    for (const std::string& keyword : tracked) {
        groups.push_back({keyword, true});
    }
    for (const HistoryRow& row : rows) {
        auto group = std::ranges::find(groups, row.scan.keyword, &KeywordGroup::keyword);
        // Inserting at the end appends, and the iterator returned is valid even when the vector
        // had to reallocate. Keywords are compared exactly, so another spelling makes another
        // group.
        if (group == groups.end()) group = groups.insert(group, {row.scan.keyword, false});
        group->rows.push_back(&row);
    }
    return groups;
}

// Rounds before changes are computed, so that a change agrees with the figures shown: 33.336 and
// 66.664 become 33.34 and 66.66, which differ by 33.32, not 33.33.
ScanMetrics metrics(const ScanHistoryRow& scan) {
    return {
        .scan_id = scan.id,
        .completed_at = scan.completed_at.value_or(""),
        .source = scan.source,
        .result_points = scan.result_points,
        .found_points = scan.found_points,
        .found_pct = round_to(scan.found_pct, 2),
        .top3_pct = round_to(scan.top3_pct, 2),
        .avg_rank_found = round_to(scan.avg_rank, 2),
        .avg_rank_all = round_to(scan.avg_rank_all, 2),
        .best_rank = scan.best_rank,
        .cost_usd = round_to(scan.cost_usd, 4),
    };
}

MetricChange change_between(const ScanMetrics& earlier, const ScanMetrics& later) {
    return {
        .found_pct = difference(earlier.found_pct, later.found_pct),
        .top3_pct = difference(earlier.top3_pct, later.top3_pct),
        .avg_rank_found = difference(earlier.avg_rank_found, later.avg_rank_found),
        .avg_rank_all = difference(earlier.avg_rank_all, later.avg_rank_all),
    };
}

Result<KeywordHistoryPayload> keyword_history(Database& db, const std::string& project_id,
                                              const std::optional<std::string>& keyword,
                                              std::optional<uint64_t> limit) {
    const Project project = TRY(load_project(db, project_id));
    std::vector<HistoryRow> rows = TRY(completed_rows(db, project_id));
    // Out of range limits are pulled in, not refused: 0 becomes 1 and 200 becomes 52.
    const size_t count = std::clamp<uint64_t>(limit.value_or(default_history_limit), 1, max_history_limit);

    // Of each keyword, the scans shown and the one before them, against which the first is compared.
    std::vector<bool> needed(rows.size());
    // The keys view keyword strings inside the rows, which read_statistics replaces, so the map is
    // of no use after that call.
    std::map<std::string_view, size_t> taken;
    for (size_t index = rows.size(); index-- > 0;) {
        // Counts from the newest scan back. With a count of 2, a keyword's newest three scans see
        // 0, 1 and 2 and are marked; the fourth sees 3 and is not.
        needed[index] = taken[rows[index].scan.keyword]++ <= count;
    }
    TRY(read_statistics(db, rows, needed));

    KeywordHistoryPayload payload{project.id, project.business_name};
    for (const KeywordGroup& group : keyword_groups(project.keywords, rows)) {
        // A keyword that matches no group gives an empty list, not an error.
        if (!keyword || group.keyword == *keyword) payload.keywords.push_back(history_of(group, count));
    }
    return payload;
}

}  // namespace korvalune::client_report
