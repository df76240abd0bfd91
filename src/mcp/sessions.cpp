#include "mcp/sessions.h"

#include <algorithm>

#include "base/random.h"

namespace korvalune::mcp {

std::string Sessions::open(std::string_view protocol) {
    const std::scoped_lock lock(mutex_);
    if (sessions_.size() >= limit) {
        sessions_.erase(std::ranges::min_element(
            sessions_, {}, [](const auto& session) { return session.second.last_use; }));
    }
    return sessions_.emplace(new_uuid(), Session{protocol, ++uses_}).first->first;
}

std::optional<std::string_view> Sessions::use(const std::string& id) {
    const std::scoped_lock lock(mutex_);
    const auto found = sessions_.find(id);
    if (found == sessions_.end()) return std::nullopt;
    found->second.last_use = ++uses_;
    return found->second.protocol;
}

void Sessions::close(const std::string& id) {
    const std::scoped_lock lock(mutex_);
    sessions_.erase(id);
}

}  // namespace korvalune::mcp
