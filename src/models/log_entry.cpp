/*
 * Names the log's enumerators and entry fields for JSON.
 */
#include "models/log_entry.h"

namespace korvalune {

// Names are matched to enumerators by position alone, so a new category needs its name at the same
// place in this list. The same holds for the severities below.
Enumeration enumeration(LogCategory) {
    return {"LogCategory", {"scan", "project", "schedule", "system", "export"}};
}

Enumeration enumeration(LogSeverity) {
    return {"LogSeverity", {"info", "warning", "error"}};
}

Record<LogEntry> LogEntry::record() {
    return {"LogEntry",
            {
                field("id", &LogEntry::id),
                field("timestamp", &LogEntry::timestamp),
                field("category", &LogEntry::category),
                field("severity", &LogEntry::severity),
                field("event_type", &LogEntry::event_type),
                field("description", &LogEntry::description),
                field("details", &LogEntry::details),
            }};
}

}  // namespace korvalune
