/*
 * Keeps schedules in the `schedules` table: creates, lists, edits and deletes them and notes their
 * runs. Nothing here works out when a schedule is due; callers compute the times and pass them in.
 * Editing a schedule and recording a run both write the next run time, so whichever comes last
 * decides it, while the last run time is left untouched by an edit.
 */
#include "db/connection.h"

namespace korvalune {
namespace {

// `read_schedule` takes the columns in this order, and `create_schedule` lists them in the same
// one. The space at the end separates the clause that callers append.
const std::string select_schedules = R"sql(
    SELECT id, project_id, frequency, day_of_week, day_of_month, time_of_day, enabled, scan_all_keywords,
           selected_keywords, scan_type, api_mode, last_run_at, next_run_at, created_at
    FROM schedules )sql";

void read_schedule(Row& row, Schedule& schedule) {
    row.read(schedule.id, schedule.project_id, schedule.frequency, schedule.day_of_week,
             schedule.day_of_month, schedule.time_of_day, schedule.enabled, schedule.scan_all_keywords,
             schedule.selected_keywords, schedule.scan_type, schedule.api_mode, schedule.last_run_at,
             schedule.next_run_at, schedule.created_at);
}

}  // namespace

// The placeholders are numbered by the order of the arguments, so a new column needs its name, its
// number and its argument at the same position.
Result<> Database::create_schedule(const Schedule& schedule) {
    return run([&](Connection& db) {
        db.execute(R"sql(
            INSERT INTO schedules (id, project_id, frequency, day_of_week, day_of_month, time_of_day, enabled,
                                   scan_all_keywords, selected_keywords, scan_type, api_mode, last_run_at,
                                   next_run_at, created_at)
            VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14))sql",
                   schedule.id, schedule.project_id, schedule.frequency, schedule.day_of_week,
                   schedule.day_of_month, schedule.time_of_day, schedule.enabled, schedule.scan_all_keywords,
                   schedule.selected_keywords, schedule.scan_type, schedule.api_mode, schedule.last_run_at,
                   schedule.next_run_at, schedule.created_at);
    });
}

// An id without a row gives an empty optional, not an error.
Result<std::optional<Schedule>> Database::get_schedule(const std::string& id) {
    return run(
        [&](Connection& db) { return db.first(read_schedule, select_schedules + "WHERE id = ?1", id); });
}

// Disabled schedules are included, so a caller that starts runs must check `enabled` itself.
Result<std::vector<Schedule>> Database::get_schedules() {
    return run(
        [](Connection& db) { return db.all(read_schedule, select_schedules + "ORDER BY created_at DESC"); });
}

// Uses the same order as `get_schedules`, the latest created first, and likewise includes disabled
// ones.
Result<std::vector<Schedule>> Database::get_project_schedules(const std::string& project_id) {
    return run([&](Connection& db) {
        return db.all(read_schedule, select_schedules + "WHERE project_id = ?1 ORDER BY created_at DESC",
                      project_id);
    });
}

// Leaves the project, the creation time and the last run time as stored, whatever `schedule` holds
// for them. An edit made from an older copy therefore cannot undo a recorded last run, but it does
// overwrite the next run time. False means that no row had this id.
Result<bool> Database::update_schedule(const Schedule& schedule) {
    return run([&](Connection& db) -> bool {
        return db.execute(R"sql(
            UPDATE schedules
            SET frequency = ?2, day_of_week = ?3, day_of_month = ?4, time_of_day = ?5, enabled = ?6,
                scan_all_keywords = ?7, selected_keywords = ?8, scan_type = ?9, api_mode = ?10, next_run_at = ?11
            WHERE id = ?1)sql",
                          schedule.id, schedule.frequency, schedule.day_of_week, schedule.day_of_month,
                          schedule.time_of_day, schedule.enabled, schedule.scan_all_keywords,
                          schedule.selected_keywords, schedule.scan_type, schedule.api_mode,
                          schedule.next_run_at);
    });
}

// Moves the next run without claiming that one took place: the last run time stays as it is.
Result<> Database::set_schedule_next_run(const std::string& id, const std::string& next_run_at) {
    return run([&](Connection& db) {
        db.execute("UPDATE schedules SET next_run_at = ?2 WHERE id = ?1", id, next_run_at);
    });
}

// Both times change in one statement, so a run is never recorded with its old next time still
// standing.
Result<> Database::record_schedule_run(const std::string& id, const std::string& last_run_at,
                                       const std::string& next_run_at) {
    return run([&](Connection& db) {
        db.execute("UPDATE schedules SET last_run_at = ?2, next_run_at = ?3 WHERE id = ?1", id, last_run_at,
                   next_run_at);
    });
}

// Deleting an unknown id succeeds without effect, and unlike `update_schedule` the result does not
// tell the two cases apart.
Result<> Database::delete_schedule(const std::string& id) {
    return run([&](Connection& db) { db.execute("DELETE FROM schedules WHERE id = ?1", id); });
}

}  // namespace korvalune
