/*
 * Keeps the open sessions in one map under one mutex and counts the users of each. `use` counts up
 * and hands out a guard whose destructor counts down through `leave`; `open` adds a session and,
 * at the limit, first removes the one idle for longest.
 */
#include "mcp/sessions.h"

#include <algorithm>

#include "base/random.h"

namespace korvalune::mcp {

Sessions::Use::Use(Sessions& sessions, std::string id, std::string_view protocol)
    : sessions_(&sessions), id_(std::move(id)), protocol_(protocol) {}

// Empties the source, so that one counted use is given back once and not twice.
Sessions::Use::Use(Use&& other) noexcept
    : sessions_(std::exchange(other.sessions_, nullptr)),
      id_(std::move(other.id_)),
      protocol_(other.protocol_) {}

Sessions::Use::~Use() {
    if (sessions_ != nullptr) sessions_->leave(id_);
}

Result<std::string, std::chrono::seconds> Sessions::open(std::string_view protocol) {
    const std::scoped_lock lock(mutex_);
    const Deadline now = clock_.monotonic_now();
    if (sessions_.size() >= limit) {
        // Sessions in use sort last, so the minimum is one of them only when all are in use.
        const auto idle_since = [](const auto& session) {
            return session.second.users == 0 ? session.second.idle_since : Deadline::max();
        };
        const auto longest_idle = std::ranges::min_element(sessions_, {}, idle_since);
        if (longest_idle->second.users > 0) return fail_with(std::chrono::seconds(least_idle));
        const Deadline idle_enough = longest_idle->second.idle_since + least_idle;
        if (idle_enough > now) {
            // Rounded up, so that a client does not return too early: idle for 90.5 s of 120 gives
            // 30 s.
            return fail_with(std::max(std::chrono::ceil<std::chrono::seconds>(idle_enough - now),
                                      std::chrono::seconds(1)));
        }
        sessions_.erase(longest_idle);
    }
    return sessions_.emplace(new_uuid(), Session{protocol, 0, now}).first->first;
}

std::optional<Sessions::Use> Sessions::use(const std::string& id) {
    const std::scoped_lock lock(mutex_);
    const auto found = sessions_.find(id);
    if (found == sessions_.end()) return std::nullopt;
    ++found->second.users;
    return Use(*this, id, found->second.protocol);
}

bool Sessions::is_open(const std::string& id) {
    const std::scoped_lock lock(mutex_);
    return sessions_.contains(id);
}

// Works on a session in use too; its guards keep their own ID, and `leave` then finds nothing.
void Sessions::close(const std::string& id) {
    const std::scoped_lock lock(mutex_);
    sessions_.erase(id);
}

void Sessions::leave(const std::string& id) {
    const std::scoped_lock lock(mutex_);
    // It may have been closed meanwhile.
    const auto found = sessions_.find(id);
    if (found == sessions_.end()) return;
    --found->second.users;
    found->second.idle_since = clock_.monotonic_now();
}

}  // namespace korvalune::mcp
