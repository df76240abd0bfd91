/*
 * Exposes two read-only client-report queries as tools: the scan history of a project's keywords,
 * and a summary of one period. The handlers hold no report logic. They pass the parsed arguments
 * on to client_report, return its failure if it has one, and otherwise send its result as JSON.
 */
#include "commands/client_report/period_summary.h"
#include "mcp/tools/common_arguments.h"
#include "mcp/tools/registry.h"

namespace korvalune::mcp {
namespace {

// An absent keyword or limit stays an empty optional all the way into
// client_report::keyword_history. The default of 12 and the maximum of 52 are therefore not
// applied in this struct or its handler, and the description has to be kept in step with the
// function that does apply them.
struct KeywordHistoryParam {
    std::string project_id;
    std::optional<std::string> keyword;
    std::optional<uint64_t> limit;

    static Record<KeywordHistoryParam> record() {
        return {
            "KeywordHistoryParam",
            {
                field("project_id", &KeywordHistoryParam::project_id).described(project_id_description),
                field("keyword", &KeywordHistoryParam::keyword)
                    .described("Optional keyword to return alone. Omit it for every keyword (the project's "
                               "keywords first, then keywords that only appear in scan history)."),
                field("limit", &KeywordHistoryParam::limit)
                    .described(
                        "How many of the newest completed scans to return per keyword. Default 12, max "
                        "52."),
            }};
    }
};

// Both bounds stay as text here, since a plain date means the start of the day for one and the end
// of the day for the other. A call with from 2024-03-01 and to 2024-03-31 is described as covering
// both of those days in full.
struct PeriodSummaryParam {
    std::string project_id;
    std::optional<std::string> from;
    std::optional<std::string> to;

    static Record<PeriodSummaryParam> record() {
        return {
            "PeriodSummaryParam",
            {
                field("project_id", &PeriodSummaryParam::project_id).described(project_id_description),
                field("from", &PeriodSummaryParam::from)
                    .described("Period start: YYYY-MM-DD (start of that day, UTC) or an RFC 3339 timestamp. "
                               "Default: 30 days before 'to'."),
                field("to", &PeriodSummaryParam::to)
                    .described(
                        "Period end: YYYY-MM-DD (end of that day, UTC) or an RFC 3339 timestamp. Default: "
                        "now."),
            }};
    }
};

ToolResult get_keyword_history(AppState& app, const KeywordHistoryParam& arguments) {
    return json_result(TRY(
        client_report::keyword_history(app.db, arguments.project_id, arguments.keyword, arguments.limit)));
}

// The time comes from the application's clock and is read once, then handed over with the optional
// bounds. This way the summary has one fixed instant to work from when 'to' is left out.
ToolResult get_project_period_summary(AppState& app, const PeriodSummaryParam& arguments) {
    const Instant now = app.desktop.clock.now();
    return json_result(
        TRY(client_report::period_summary(app.db, arguments.project_id, arguments.from, arguments.to, now)));
}

}  // namespace

// The limits, defaults and field names quoted in these descriptions are plain text, not derived
// from the code that produces the data. A change to a metric or a default in client_report has to
// be repeated here, or callers will be told the wrong shape.
Tools history_tools() {
    return {
        tool("get_keyword_history", get_keyword_history,
             "Client-report data: per-keyword history of the project's completed scans for its "
             "own business, oldest to newest (the newest `limit` per keyword, default 12, max "
             "52). Each scan has completed_at, source (native|dataforseo), result_points, "
             "found_points, found_pct, top3_pct, avg_rank_found, avg_rank_all, best_rank, "
             "cost_usd, and change_vs_previous. The payload carries metric_definitions: state "
             "the numbers with them (avg_rank_all is the Average Rank printed on map images; "
             "for ranks a negative change is an improvement). Pair with "
             "get_project_period_summary and the client-report analyst skill."),
        tool("get_project_period_summary", get_project_period_summary,
             "Client-report data for one period (default: the last 30 days). Per keyword: "
             "baseline (the last completed scan before the period, else the first one in it), "
             "latest (the newest scan in the period), their change, the latest scan's top 5 "
             "competitors plus the client with before/after presence and rank, and a note when "
             "no change can be shown. Also the project, the period bounds, the period's "
             "completed-scan count and DataForSEO spend, and metric_definitions. One call "
             "gives the numbers for a monthly client report; the client-report analyst skill "
             "covers how to build it."),
    };
}

}  // namespace korvalune::mcp
