#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace korvalune {

/// Whether the MCP server is listening, and where or why not. The server writes it; any thread may read.
class McpStatus {
public:
    struct Snapshot {
        uint16_t port = 0;  ///< 0 unless it is running.
        bool running = false;
        std::optional<std::string> last_error;
    };

    void set_running(uint16_t port) { set({port, true, std::nullopt}); }
    void set_failed(std::string error) { set({0, false, std::move(error)}); }

    Snapshot snapshot() const {
        const std::scoped_lock lock(mutex_);
        return now_;
    }

private:
    void set(Snapshot next) {
        const std::scoped_lock lock(mutex_);
        now_ = std::move(next);
    }

    mutable std::mutex mutex_;
    Snapshot now_;
};

}  // namespace korvalune
