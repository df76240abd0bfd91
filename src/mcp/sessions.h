#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace korvalune::mcp {

/// The open MCP sessions, for any thread. A session is only a name, so an idle one costs nothing and may live
/// through the longest conversation; when there are too many, the one unused for longest makes room.
class Sessions {
public:
    static constexpr size_t limit = 512;

    std::string open();
    /// Whether the session is open; asking counts as a use.
    bool use(const std::string& id);
    void close(const std::string& id);

private:
    std::mutex mutex_;
    uint64_t uses_ = 0;
    std::map<std::string, uint64_t> last_use_;
};

}  // namespace korvalune::mcp
