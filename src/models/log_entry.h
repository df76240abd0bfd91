#pragma once

#include "base/record.h"

namespace korvalune {

enum class LogCategory { Scan, Project, Schedule, System, Export };
Enumeration enumeration(LogCategory);

enum class LogSeverity { Info, Warning, Error };
Enumeration enumeration(LogSeverity);

/// One entry of the system log, which the user reads on the Logs page.
struct LogEntry {
    std::string id;
    std::string timestamp;
    LogCategory category = LogCategory::System;
    LogSeverity severity = LogSeverity::Info;
    std::string event_type;
    std::string description;
    std::optional<std::string> details;  ///< JSON text.

    static Record<LogEntry> record();
};

}  // namespace korvalune
