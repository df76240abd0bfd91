#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace korvalune::mcp {

/// The open MCP sessions, for any thread. A session is only a name and the protocol that its client agreed
/// on, so an idle one costs nothing and may live through the longest conversation; when there are too many,
/// the one unused for longest makes room.
class Sessions {
public:
    static constexpr size_t limit = 512;

    /// `protocol` must outlive the sessions: one of the server's own names of its versions.
    std::string open(std::string_view protocol);
    /// The session's protocol, if it is open; asking counts as a use.
    std::optional<std::string_view> use(const std::string& id);
    void close(const std::string& id);

private:
    struct Session {
        std::string_view protocol;
        uint64_t last_use = 0;
    };

    std::mutex mutex_;
    uint64_t uses_ = 0;
    std::map<std::string, Session> sessions_;
};

}  // namespace korvalune::mcp
