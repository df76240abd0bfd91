#include "mcp/sessions.h"

#include <algorithm>

#include "base/random.h"

namespace korvalune::mcp {

std::string Sessions::open() {
    const std::scoped_lock lock(mutex_);
    if (last_use_.size() >= limit) {
        last_use_.erase(
            std::ranges::min_element(last_use_, {}, [](const auto& session) { return session.second; }));
    }
    return last_use_.emplace(new_uuid(), ++uses_).first->first;
}

bool Sessions::use(const std::string& id) {
    const std::scoped_lock lock(mutex_);
    const auto found = last_use_.find(id);
    if (found == last_use_.end()) return false;
    found->second = ++uses_;
    return true;
}

void Sessions::close(const std::string& id) {
    const std::scoped_lock lock(mutex_);
    last_use_.erase(id);
}

}  // namespace korvalune::mcp
