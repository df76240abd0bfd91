#include "commands/logs.h"

#include "db/database.h"

namespace korvalune {
namespace {

constexpr int64_t default_limit = 100;

using Filter = std::optional<std::string>;

Result<std::vector<LogEntry>> get_logs(Database& db, const Filter& category, const Filter& severity,
                                       const Filter& search, std::optional<int64_t> limit,
                                       std::optional<int64_t> offset) {
    return explain(
        db.get_logs({category, severity, search, limit.value_or(default_limit), offset.value_or(0)}),
        "Failed to get logs: {}");
}

Result<> clear_logs(Database& db) {
    return explain(db.clear_all_logs(), "Failed to clear logs: {}");
}

}  // namespace

Commands log_commands() {
    return {
        command("get_logs", get_logs, "category", "severity", "search", "limit", "offset"),
        command("clear_logs", clear_logs),
    };
}

}  // namespace korvalune
