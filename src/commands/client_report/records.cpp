/*
 * Pairs the members of the client report's structs with the keys that stand for them in JSON.
 * Records nest: PeriodSummary has fields whose own types have records here, such as PeriodProject,
 * PeriodBounds and PeriodKeyword, so one call for the outer struct describes the whole payload.
 * The functions hold no state and can be called in any order. The key text is what a reader of the
 * JSON sees, so changing it changes the output even when the member keeps its name, and a member
 * left out of its list stays out of the JSON.
 */
#include "commands/client_report/period_summary.h"

namespace korvalune::client_report {

Record<ScanMetrics> ScanMetrics::record() {
    return {"ScanMetrics",
            {
                field("scan_id", &ScanMetrics::scan_id),
                field("completed_at", &ScanMetrics::completed_at),
                field("source", &ScanMetrics::source),
                field("result_points", &ScanMetrics::result_points),
                field("found_points", &ScanMetrics::found_points),
                field("found_pct", &ScanMetrics::found_pct),
                field("top3_pct", &ScanMetrics::top3_pct),
                field("avg_rank_found", &ScanMetrics::avg_rank_found),
                field("avg_rank_all", &ScanMetrics::avg_rank_all),
                field("best_rank", &ScanMetrics::best_rank),
                field("cost_usd", &ScanMetrics::cost_usd),
            }};
}

// Carries four of the ScanMetrics figures under the same keys, so a change can be matched to its
// metric by key. Counts, best_rank and cost_usd have no change here.
Record<MetricChange> MetricChange::record() {
    return {"MetricChange",
            {
                field("found_pct", &MetricChange::found_pct),
                field("top3_pct", &MetricChange::top3_pct),
                field("avg_rank_found", &MetricChange::avg_rank_found),
                field("avg_rank_all", &MetricChange::avg_rank_all),
            }};
}

// Uses the keys of MetricChange once more, plus one for the change itself. A metric added to
// MetricChange needs an entry here too, or the payload shows a figure that it does not define.
Record<MetricDefinitions> MetricDefinitions::record() {
    return {"MetricDefinitions",
            {
                field("found_pct", &MetricDefinitions::found_pct),
                field("top3_pct", &MetricDefinitions::top3_pct),
                field("avg_rank_found", &MetricDefinitions::avg_rank_found),
                field("avg_rank_all", &MetricDefinitions::avg_rank_all),
                field("change", &MetricDefinitions::change),
            }};
}

// Starts from the ScanMetrics record and adds one field, so a history entry has the metrics beside
// change_vs_previous and not in a nested object. A field added to ScanMetrics::record() therefore
// turns up here as well.
Record<HistoryEntry> HistoryEntry::record() {
    return {"HistoryEntry",
            ScanMetrics::record(),
            {
                field("change_vs_previous", &HistoryEntry::change_vs_previous),
            }};
}

Record<KeywordHistory> KeywordHistory::record() {
    return {"KeywordHistory",
            {
                field("keyword", &KeywordHistory::keyword),
                field("tracked", &KeywordHistory::tracked),
                field("scans", &KeywordHistory::scans),
            }};
}

// The definitions stand once beside the keywords, not inside each of them, since they hold for the
// whole payload.
Record<KeywordHistoryPayload> KeywordHistoryPayload::record() {
    return {"KeywordHistoryPayload",
            {
                field("project_id", &KeywordHistoryPayload::project_id),
                field("business_name", &KeywordHistoryPayload::business_name),
                field("metric_definitions", &KeywordHistoryPayload::metric_definitions),
                field("keywords", &KeywordHistoryPayload::keywords),
            }};
}

// The before figures can be empty, while presence_pct_after is a plain number that starts at 0; a
// missing baseline thus stays distinct from a presence of 0. Rating and review count have only an
// after side, so no movement can be worked out from them.
Record<CompetitorMovement> CompetitorMovement::record() {
    return {"CompetitorMovement",
            {
                field("name", &CompetitorMovement::name),
                field("key", &CompetitorMovement::key),
                field("is_target", &CompetitorMovement::is_target),
                field("presence_pct_before", &CompetitorMovement::presence_pct_before),
                field("presence_pct_after", &CompetitorMovement::presence_pct_after),
                field("avg_rank_before", &CompetitorMovement::avg_rank_before),
                field("avg_rank_after", &CompetitorMovement::avg_rank_after),
                field("avg_rating_after", &CompetitorMovement::avg_rating_after),
                field("avg_review_count_after", &CompetitorMovement::avg_review_count_after),
            }};
}

// The optional baseline, latest and change can each be empty, and the note is there to explain a
// gap, so a reader must not take a missing change for a change of 0.
Record<PeriodKeyword> PeriodKeyword::record() {
    return {"PeriodKeyword",
            {
                field("keyword", &PeriodKeyword::keyword),
                field("tracked", &PeriodKeyword::tracked),
                field("scans_in_period", &PeriodKeyword::scans_in_period),
                field("baseline", &PeriodKeyword::baseline),
                field("latest", &PeriodKeyword::latest),
                field("change", &PeriodKeyword::change),
                field("competitors", &PeriodKeyword::competitors),
                field("note", &PeriodKeyword::note),
            }};
}

// The keywords here are plain texts, unlike those of PeriodSummary, which are objects under the
// same key one level up.
Record<PeriodProject> PeriodProject::record() {
    return {"PeriodProject",
            {
                field("id", &PeriodProject::id),
                field("name", &PeriodProject::name),
                field("business_name", &PeriodProject::business_name),
                field("address", &PeriodProject::address),
                field("keywords", &PeriodProject::keywords),
            }};
}

// Both bounds are plain texts, not optionals, so the payload has a place for each even when
// period_summary is called without them.
Record<PeriodBounds> PeriodBounds::record() {
    return {"PeriodBounds",
            {
                field("from", &PeriodBounds::from),
                field("to", &PeriodBounds::to),
            }};
}

// The key scans_in_period stands both here and in PeriodKeyword, so its meaning depends on the
// level at which it is found.
Record<PeriodSummary> PeriodSummary::record() {
    return {"PeriodSummary",
            {
                field("project", &PeriodSummary::project),
                field("period", &PeriodSummary::period),
                field("scans_in_period", &PeriodSummary::scans_in_period),
                field("api_cost_usd", &PeriodSummary::api_cost_usd),
                field("metric_definitions", &PeriodSummary::metric_definitions),
                field("keywords", &PeriodSummary::keywords),
            }};
}

}  // namespace korvalune::client_report
