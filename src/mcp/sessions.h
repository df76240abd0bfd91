#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "platform/clock.h"

namespace korvalune::mcp {

/// The open MCP sessions, for any thread. A session is only a name and the protocol that its client agreed
/// on, so an idle one costs nothing and may live through the longest conversation. A session is in use while
/// one of its requests is answered or its event stream is open, and is never ended to make room then; when
/// there are too many, the one idle for longest makes room, once it has been idle for `least_idle`.
class Sessions {
public:
    static constexpr size_t limit = 512;
    /// So that a session that is only between two calls of its conversation is not ended under a flood.
    static constexpr std::chrono::minutes least_idle{2};

    /// While it lives, the session that it names is in use. Sessions must outlive it.
    class Use {
    public:
        Use(Use&& other) noexcept;
        Use& operator=(Use&&) = delete;
        ~Use();

        const std::string& id() const { return id_; }
        /// One of the server's own names of its versions.
        std::string_view protocol() const { return protocol_; }

    private:
        friend class Sessions;
        Use(Sessions& sessions, std::string id, std::string_view protocol);

        Sessions* sessions_;
        std::string id_;
        std::string_view protocol_;
    };

    explicit Sessions(const Clock& clock) : clock_(clock) {}

    /// `protocol` must outlive the sessions: one of the server's own names of its versions. When every place
    /// is taken by a session in use or idle only for a while, none opens, and the error says how long to
    /// wait.
    Result<std::string, std::chrono::seconds> open(std::string_view protocol);
    /// The session in use until the result goes, if it is open.
    std::optional<Use> use(const std::string& id);
    bool is_open(const std::string& id);
    void close(const std::string& id);

private:
    struct Session {
        std::string_view protocol;
        /// The requests and streams that use it.
        size_t users = 0;
        Deadline idle_since;
    };

    void leave(const std::string& id);

    const Clock& clock_;
    std::mutex mutex_;
    std::map<std::string, Session> sessions_;
};

}  // namespace korvalune::mcp
