#pragma once

#include <filesystem>
#include <string_view>

#include "base/result.h"

/// Diagnostics for developers, from any thread. What the user may want to see goes to `Database::log`.
namespace korvalune {

enum class LogLevel { Debug, Info, Warning, Error };

/// From now on the log also goes to a file in `folder`, whose path is answered. A file that reaches
/// `max_file_bytes` is set aside under a dated name; none is ever deleted here.
Result<std::filesystem::path> start_file_log(const std::filesystem::path& folder,
                                             size_t max_file_bytes = 5'000'000);

/// To standard output and the log file. Levels below Info are dropped.
void write_log(LogLevel level, std::string_view line);
/// To standard error only. A closed stream is ignored.
void write_diagnostic(std::string_view line);

template <class... Args>
void log_debug(fmt::format_string<Args...> pattern, Args&&... args) {
    write_log(LogLevel::Debug, fmt::format(pattern, std::forward<Args>(args)...));
}

template <class... Args>
void log_info(fmt::format_string<Args...> pattern, Args&&... args) {
    write_log(LogLevel::Info, fmt::format(pattern, std::forward<Args>(args)...));
}

template <class... Args>
void log_warning(fmt::format_string<Args...> pattern, Args&&... args) {
    write_log(LogLevel::Warning, fmt::format(pattern, std::forward<Args>(args)...));
}

template <class... Args>
void log_error(fmt::format_string<Args...> pattern, Args&&... args) {
    write_log(LogLevel::Error, fmt::format(pattern, std::forward<Args>(args)...));
}

template <class... Args>
void print_diagnostic(fmt::format_string<Args...> pattern, Args&&... args) {
    write_diagnostic(fmt::format(pattern, std::forward<Args>(args)...));
}

}  // namespace korvalune
