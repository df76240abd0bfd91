/*
 * Summarises how a project's keywords and rivals moved over a period. The bounds decide which
 * scans have their statistics read, summarize then picks a baseline and a latest scan for a
 * keyword, and the competitor tables of just those scans are loaded and compared. The order
 * matters: the tables are chosen by the scan ids that summarize sets, and competitors are filled
 * in last.
 */
#include "commands/client_report/period_summary.h"

#include <algorithm>
#include <map>

#include "base/numbers.h"
#include "base/text.h"
#include "ranking/competitors.h"
#include "ranking/names.h"

namespace korvalune::client_report {
namespace {

using Leaderboard = std::vector<CompetitorSummary>;
/// By scan id.
using Leaderboards = std::map<std::string, Leaderboard, std::less<>>;

constexpr std::chrono::days default_period_length(30);
constexpr size_t rivals_shown = 5;

struct Period {
    Timestamp from;
    Timestamp to;

    // Both ends belong to the period, so a scan at exactly `from` counts as inside and not as a
    // baseline before it.
    bool contains(Timestamp moment) const { return from <= moment && moment <= to; }
};

/// A date stands for its first moment or, as an end, its last.
Result<Timestamp> parse_bound(const std::string& text, bool is_end) {
    const std::string bound(trim(text));
    if (const auto instant = parse_rfc3339(bound)) return *instant;
    // A bare date is no full timestamp, so it gets a time in UTC: 2024-03-05 becomes
    // 2024-03-05T23:59:59.999Z as an end and 2024-03-05T00:00:00Z as a start.
    if (const auto instant = parse_rfc3339(bound + (is_end ? "T23:59:59.999Z" : "T00:00:00Z")))
        return *instant;
    return fail("'{}' is not a date: use YYYY-MM-DD or an RFC 3339 timestamp", text);
}

Result<Period> read_period(const std::optional<std::string>& from, const std::optional<std::string>& to,
                           Instant now) {
    const Timestamp end = to ? TRY(parse_bound(*to, true)) : Timestamp(now);
    // Counts back from the end of the period, not from now: with only `to` given as 2024-03-31, it
    // starts at 2024-03-01T23:59:59.999Z.
    const Timestamp start = from ? TRY(parse_bound(*from, false)) : end - default_period_length;
    // The same date for both is allowed and covers that whole day.
    if (start > end) return fail("'from' must be on or before 'to'");
    return Period{start, end};
}

/// The leaderboards of the scans that the keywords compare, each scan once.
Result<Leaderboards> leaderboards(Database& db, const Project& project,
                                  const std::vector<PeriodKeyword>& keywords) {
    std::vector<std::string> ids;
    for (const PeriodKeyword& keyword : keywords) {
        // Where there is a latest scan there is a baseline too, since summarize falls back on a
        // scan of the period, so both can be dereferenced below.
        if (!keyword.latest) continue;
        for (const ScanMetrics* scan : {&*keyword.baseline, &*keyword.latest}) {
            // A keyword with a single scan names it as both baseline and latest.
            if (std::ranges::find(ids, scan->scan_id) == ids.end()) ids.push_back(scan->scan_id);
        }
    }
    std::vector<ScanListingPlaces> scans = TRY(db.get_scans_listing_places(ids));
    Leaderboards boards;
    NameKeys name_keys;
    for (size_t index = 0; index < ids.size(); ++index) {
        // Pairs ids and scans by position, so the database must answer with one entry per id, in
        // the order asked.
        boards.emplace(ids[index],
                       aggregate_scan_competitors(ids[index], scans[index], project.business_name, name_keys)
                           .competitors);
    }
    return boards;
}

/// The businesses of the baseline scan, found as the same as one of the latest. A business may have had a
/// place id in one scan and none in the other, so its key alone will not do: the first rival of the same name
/// is taken then. Names are only compared for a business that its key does not find.
class Baseline {
public:
    explicit Baseline(const Leaderboard& businesses) : businesses_(businesses) {}

    const CompetitorSummary* find_same(const CompetitorSummary& business) const {
        auto found = std::ranges::find(businesses_, business.key, &CompetitorSummary::key);
        // The own business may have a different key in the two scans, so it is then found by its
        // flag.
        if (found == businesses_.end() && business.is_target)
            found = std::ranges::find_if(businesses_, &CompetitorSummary::is_target);
        if (found != businesses_.end()) return &*found;
        const auto& by_name = rivals_by_name();
        const auto named = by_name.find(name_key(business.name));
        // Null means that the business was not found in the baseline.
        return named == by_name.end() ? nullptr : named->second;
    }

private:
    using ByName = std::map<std::string, const CompetitorSummary*, std::less<>>;

    // Built on the first lookup that needs it and kept, hence the mutable member in a const
    // method.
    const ByName& rivals_by_name() const {
        if (by_name_) return *by_name_;
        ByName& by_name = by_name_.emplace();
        for (const CompetitorSummary& business : businesses_) {
            if (business.is_target) continue;
            // A name whose key is empty is left out, so that nameless businesses are not taken for
            // one another. Of several rivals with one name, try_emplace keeps the one that stands
            // first.
            if (std::string name = name_key(business.name); !name.empty())
                by_name.try_emplace(std::move(name), &business);
        }
        return by_name;
    }

    // Held by reference, and the name map points into it, so the leaderboard must outlive this
    // object.
    const Leaderboard& businesses_;
    mutable std::optional<ByName> by_name_;
};

CompetitorMovement movement_of(const CompetitorSummary& business, const Baseline& earlier) {
    CompetitorMovement movement{
        .name = business.name,
        .key = business.key,
        .is_target = business.is_target,
        .presence_pct_after = round_to(business.presence_pct, 2),
        .avg_rank_after = round_to(business.avg_rank, 2),
        .avg_rating_after = business.avg_rating,
        .avg_review_count_after = business.avg_review_count,
    };
    // For a business that the baseline lacks, the earlier figures are not assigned, which keeps a
    // newcomer apart from one that stood at 0.
    if (const CompetitorSummary* before = earlier.find_same(business)) {
        movement.presence_pct_before = round_to(before->presence_pct, 2);
        movement.avg_rank_before = round_to(before->avg_rank, 2);
    }
    return movement;
}

/// The project's own business first, wherever it stands, and then its leading rivals.
std::vector<CompetitorMovement> movements(const Leaderboard& baseline, const Leaderboard& later) {
    const Baseline earlier(baseline);
    std::vector<CompetitorMovement> chosen;
    for (const CompetitorSummary& business : later) {
        // Takes rivals in the order of the later leaderboard, so that order decides who is shown.
        if (!business.is_target && chosen.size() < rivals_shown)
            chosen.push_back(movement_of(business, earlier));
    }
    // Added after the rivals and not counted among them, so up to six businesses come back. When
    // the latest scan did not find the own business, the rivals stand alone.
    if (const auto own = std::ranges::find_if(later, &CompetitorSummary::is_target); own != later.end()) {
        chosen.insert(chosen.begin(), movement_of(*own, earlier));
    }
    return chosen;
}

std::optional<std::string> note_for(const PeriodKeyword& keyword) {
    if (!keyword.latest) return "No completed scan of this keyword in the period.";
    // Without a change, the baseline and the latest are the same scan.
    if (!keyword.change)
        return "Only one scan of this keyword covers the period, so there is no change to report yet.";
    const int64_t points_before = keyword.baseline->result_points.value_or(0);
    const int64_t points_after = keyword.latest->result_points.value_or(0);
    // A baseline of 49 points and a latest of 81 give the note below; equal counts, or two missing
    // ones, give none.
    if (points_before == points_after) return std::nullopt;
    return fmt::format(
        "The baseline and latest scans cover different grids ({} vs {} points), so the "
        "change compares unlike grids; say so in the report.",
        points_before, points_after);
}

/// The keyword's scans of the period, and what they tell, but for its competitors.
PeriodKeyword summarize(const KeywordGroup& group, Period period) {
    PeriodKeyword keyword{group.keyword, group.tracked};
    // Relies on the rows being oldest first, as later ones overwrite earlier ones. For a period of
    // March and scans on 20 February, 5 March and 20 March, the baseline is 20 February and the
    // latest 20 March, with two scans counted. Without the February scan, the baseline is 5 March.
    for (const HistoryRow* row : group.rows) {
        if (row->completed < period.from) keyword.baseline = metrics(row->scan);
        if (!period.contains(row->completed)) continue;
        ++keyword.scans_in_period;
        keyword.latest = metrics(row->scan);
        if (!keyword.baseline) keyword.baseline = keyword.latest;
    }
    if (keyword.latest && keyword.baseline->scan_id != keyword.latest->scan_id)
        keyword.change = change_between(*keyword.baseline, *keyword.latest);
    // Only a tracked keyword can have no rows, since the other groups are made from a row.
    keyword.note = group.rows.empty() ? "This keyword has never been scanned." : note_for(keyword);
    return keyword;
}

/// The latest scan's leaders, and how they stood in the baseline.
std::vector<CompetitorMovement> competitors_of(const PeriodKeyword& keyword, const Leaderboards& boards) {
    // Stands in for the baseline when there is only one scan, so that a scan is not compared with
    // itself and shown as unchanged. Callers must pass a keyword that has a latest scan.
    const Leaderboard none;
    const std::string& baseline = keyword.baseline->scan_id;
    const std::string& latest = keyword.latest->scan_id;
    return movements(baseline == latest ? none : boards.at(baseline), boards.at(latest));
}

}  // namespace

Result<PeriodSummary> period_summary(Database& db, const std::string& project_id,
                                     const std::optional<std::string>& from,
                                     const std::optional<std::string>& to, Instant now) {
    const Project project = TRY(load_project(db, project_id));
    const Period period = TRY(read_period(from, to, now));
    std::vector<HistoryRow> rows = TRY(completed_rows(db, project_id));

    // The scans of the period, and of each keyword the last one before it, its baseline.
    std::vector<bool> needed(rows.size());
    std::map<std::string_view, size_t> last_before;
    for (size_t index = 0; index < rows.size(); ++index) {
        // Rows come oldest first, so the last assignment for a keyword is its newest scan before
        // the period. The keys view strings in the rows, so the map is read before read_statistics
        // replaces them.
        if (rows[index].completed < period.from)
            last_before.insert_or_assign(rows[index].scan.keyword, index);
        needed[index] = period.contains(rows[index].completed);
    }
    for (const auto& [keyword, index] : last_before) {
        needed[index] = true;
    }
    TRY(read_statistics(db, rows, needed));

    PeriodSummary summary{
        .project = {project.id, project.name, project.business_name, project.address, project.keywords},
        .period = {format_rfc3339(period.from), format_rfc3339(period.to)},
    };
    for (const HistoryRow& row : rows) {
        // Baselines from before the period are among the rows with statistics, but neither their
        // number nor their cost belongs to it.
        if (!period.contains(row.completed)) continue;
        ++summary.scans_in_period;
        summary.api_cost_usd += row.scan.cost_usd.value_or(0);
    }
    // Rounded once, after adding up the unrounded costs, so that rounding errors do not build up.
    summary.api_cost_usd = round_to(summary.api_cost_usd, 4);
    for (const KeywordGroup& group : keyword_groups(project.keywords, rows)) {
        summary.keywords.push_back(summarize(group, period));
    }
    const auto boards = TRY(leaderboards(db, project, summary.keywords));
    for (PeriodKeyword& keyword : summary.keywords) {
        // A keyword without a scan in the period has no leaderboard to look up, and keeps its
        // competitors empty.
        if (keyword.latest) keyword.competitors = competitors_of(keyword, boards);
    }
    return summary;
}

}  // namespace korvalune::client_report
