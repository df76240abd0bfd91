/*
 * Sends log lines through one logger to standard output and, once start_file_log has succeeded, to
 * a file as well. The logger is built on first use and keeps one distributing sink, whose targets
 * are replaced as a whole. The file sink renames its file away before a line would take it past
 * the limit, then goes on under the first name.
 */
#include "base/log.h"

#include <cstdio>
#include <mutex>

#include <spdlog/details/file_helper.h>
#include <spdlog/logger.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include "base/time.h"

namespace korvalune {
namespace {

namespace fs = std::filesystem;

constexpr const char* line_pattern = "[%Y-%m-%d %H:%M:%S.%e] [%l] %v";

/// spdlog's own rotating sink keeps a fixed number of files; ours are deleted by age, elsewhere.
class KeepAllFileSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    KeepAllFileSink(fs::path path, size_t max_bytes) : path_(std::move(path)), max_bytes_(max_bytes) {
        file_.open(path_);
    }

private:
    void sink_it_(const spdlog::details::log_msg& message) override {
        spdlog::memory_buf_t line;
        formatter_->format(message, line);
        // An empty file is not set aside, so a single line above the limit still gets written.
        if (file_.size() > 0 && file_.size() + line.size() > max_bytes_) set_file_aside(message.time);
        file_.write(line);
        file_.flush();
    }

    void flush_() override { file_.flush(); }

    // Runs under the base sink's mutex, which is held around sink_it_.
    void set_file_aside(Instant now) {
        const std::string name = path_.stem().string() + format_utc("_%Y-%m-%d_%H-%M-%E6S.log", now);
        std::error_code ignored;  // The log then simply goes on in the same file.
        fs::rename(path_, path_.parent_path() / name, ignored);
        file_.open(path_);
    }

    fs::path path_;
    size_t max_bytes_;
    spdlog::details::file_helper file_;
};

struct Log {
    std::shared_ptr<spdlog::sinks::dist_sink_mt> sinks = std::make_shared<spdlog::sinks::dist_sink_mt>();
    spdlog::logger logger{"korvalune", sinks};

    Log() { use({}); }

    void use(std::vector<spdlog::sink_ptr> files) {
        files.push_back(std::make_shared<spdlog::sinks::stdout_sink_mt>());
        sinks->set_sinks(std::move(files));
        // Set after the sinks, because the pattern is handed to the sinks held at that moment.
        sinks->set_pattern(line_pattern);
    }
};

Log& the_log() {
    static Log log;
    return log;
}

}  // namespace

Result<fs::path> start_file_log(const fs::path& folder, size_t max_file_bytes) {
    const fs::path path = folder / "Korvalune.log";
    try {
        // Opening the file can throw, and does so before use runs, so a failure leaves the earlier
        // sinks in place.
        the_log().use({std::make_shared<KeepAllFileSink>(path, max_file_bytes)});
    } catch (const spdlog::spdlog_ex& error) {
        return fail(error.what());
    }
    return path;
}

void write_log(LogLevel level, std::string_view line) {
    // Indexed by LogLevel, so the order must match that enumeration.
    constexpr spdlog::level::level_enum levels[] = {spdlog::level::debug, spdlog::level::info,
                                                    spdlog::level::warn, spdlog::level::err};
    the_log().logger.log(levels[static_cast<size_t>(level)], line);
}

void write_diagnostic(std::string_view line) {
    const std::string whole = std::string(line) + '\n';  // One write, so that threads do not interleave.
    std::fwrite(whole.data(), 1, whole.size(), stderr);
}

}  // namespace korvalune
