#include "scheduler/missed_schedules.h"

namespace korvalune {
namespace {

void erase_entry(MissedSchedules::List& entries, const std::string& schedule_id) {
    std::erase_if(entries, [&](const MissedScheduleInfo& entry) { return entry.schedule_id == schedule_id; });
}

}  // namespace

Record<MissedScheduleInfo> MissedScheduleInfo::record() {
    return {"MissedScheduleInfo",
            {
                field("schedule_id", &MissedScheduleInfo::schedule_id),
                field("project_id", &MissedScheduleInfo::project_id),
                field("project_name", &MissedScheduleInfo::project_name),
                field("scheduled_at", &MissedScheduleInfo::scheduled_at),
                field("keyword_count", &MissedScheduleInfo::keyword_count),
                field("local", &MissedScheduleInfo::local),
            }};
}

MissedSchedules::List MissedSchedules::list() const {
    const std::scoped_lock lock(mutex_);
    return entries_;
}

void MissedSchedules::add(MissedScheduleInfo missed) {
    const std::scoped_lock lock(mutex_);
    erase_entry(entries_, missed.schedule_id);
    entries_.push_back(std::move(missed));
}

void MissedSchedules::remove(const std::string& schedule_id) {
    const std::scoped_lock lock(mutex_);
    erase_entry(entries_, schedule_id);
}

size_t MissedSchedules::clear() {
    const std::scoped_lock lock(mutex_);
    return std::exchange(entries_, {}).size();
}

}  // namespace korvalune
