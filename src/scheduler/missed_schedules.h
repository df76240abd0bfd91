#pragma once

#include <mutex>

#include "base/record.h"

namespace korvalune {

/// A run that fell due while the program was closed, and waits for the user's decision.
struct MissedScheduleInfo {
    std::string schedule_id;
    std::string project_id;
    std::string project_name;
    std::optional<std::string> scheduled_at;
    size_t keyword_count = 0;
    bool local = false;  ///< Whether its scans would use the browser.

    static Record<MissedScheduleInfo> record();
};

/// The waiting runs, oldest first and at most one for each schedule. In memory only; for any thread.
class MissedSchedules {
public:
    using List = std::vector<MissedScheduleInfo>;

    List list() const;
    /// At the end, in place of an earlier entry of the same schedule.
    void add(MissedScheduleInfo missed);
    void remove(const std::string& schedule_id);
    /// Answers how many there were.
    size_t clear();

private:
    mutable std::mutex mutex_;
    List entries_;
};

}  // namespace korvalune
