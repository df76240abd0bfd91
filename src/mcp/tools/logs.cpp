/*
 * Lets a caller page through the system log with optional filters, or empty it. Reading builds one
 * LogQuery from the arguments and fills in the paging defaults. Clearing takes no arguments and
 * sends a confirmation instead of data.
 */
#include "db/database.h"
#include "mcp/tools/registry.h"

namespace korvalune::mcp {
namespace {

// The description of the limit field repeats this number as text, so change both together.
constexpr int64_t default_log_limit = 100;

struct GetLogsParam {
    std::optional<std::string> category;
    std::optional<std::string> severity;
    std::optional<std::string> search;
    std::optional<int64_t> limit;
    std::optional<int64_t> offset;

    static Record<GetLogsParam> record() {
        return {"GetLogsParam",
                {
                    field("category", &GetLogsParam::category)
                        .described("Optional category filter: scan | project | schedule | system | export"),
                    field("severity", &GetLogsParam::severity)
                        .described("Optional severity filter: info | warning | error"),
                    field("search", &GetLogsParam::search)
                        .described("Optional free-text search over log messages."),
                    field("limit", &GetLogsParam::limit)
                        .described("Maximum number of rows to return. Default 100."),
                    field("offset", &GetLogsParam::offset)
                        .described("Number of rows to skip for pagination. Default 0."),
                }};
    }
};

ToolResult get_logs(AppState& app, const GetLogsParam& arguments) {
    // The members are filled by position, and the first three have the same type, so swapping two
    // would still compile but filter on the wrong column. With only offset 200 given, the query
    // asks for 100 rows after skipping 200.
    const LogQuery query{arguments.category, arguments.severity, arguments.search,
                         arguments.limit.value_or(default_log_limit), arguments.offset.value_or(0)};
    return json_result(TRY(app.db.get_logs(query)));
}

// TRY returns early on a database failure, so "cleared" is sent only once the deletion has
// succeeded.
ToolResult clear_logs(AppState& app) {
    TRY(app.db.clear_all_logs());
    return confirmation("cleared");
}

}  // namespace

Tools log_tools() {
    return {
        tool("get_logs", get_logs, "Query the system log. All parameters are optional."),
        tool("clear_logs", clear_logs,
             "Clear all system log entries. Destructive and irreversible. Clears the visible "
             "log only: daily scan usage and DataForSEO spend are tracked in separate durable "
             "ledgers and are never reset by this."),
    };
}

}  // namespace korvalune::mcp
