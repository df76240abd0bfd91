/*
 * Stores and reads the rows of the projects table, one statement to a method. Both reads share one
 * column list and one row reader, which have to keep the same order, since values are matched to
 * fields by position. No method here sets a time: the caller fills in created_at and updated_at,
 * and the list of projects is sorted by the latter.
 */
#include "db/connection.h"

namespace korvalune {
namespace {

// Ends in a space, so that a WHERE or ORDER BY clause can be appended directly.
const std::string select_projects = R"sql(
    SELECT id, name, business_name, address, latitude, longitude, keywords, grid_size, grid_spacing_meters,
           grid_shape, last_scan_ranks, kind, created_at, updated_at
    FROM projects )sql";

void read_project(Row& row, Project& project) {
    row.read(project.id, project.name, project.business_name, project.address, project.latitude,
             project.longitude, project.keywords, project.grid_size, project.grid_spacing_meters,
             project.grid_shape, project.last_scan_ranks, project.kind, project.created_at,
             project.updated_at);
}

}  // namespace

Result<> Database::create_project(const Project& project) {
    return run([&](Connection& db) {
        db.execute(R"sql(
            INSERT INTO projects (id, name, business_name, address, latitude, longitude, keywords, grid_size,
                                  grid_spacing_meters, grid_shape, last_scan_ranks, kind, created_at, updated_at)
            VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14))sql",
                   project.id, project.name, project.business_name, project.address, project.latitude,
                   project.longitude, project.keywords, project.grid_size, project.grid_spacing_meters,
                   project.grid_shape, project.last_scan_ranks, project.kind, project.created_at,
                   project.updated_at);
    });
}

// An unknown id gives an empty optional, not an error.
Result<std::optional<Project>> Database::get_project(const std::string& id) {
    return run([&](Connection& db) { return db.first(read_project, select_projects + "WHERE id = ?1", id); });
}

Result<std::vector<Project>> Database::get_projects() {
    return run(
        [](Connection& db) { return db.all(read_project, select_projects + "ORDER BY updated_at DESC"); });
}

// The count of changed rows becomes the bool, so an unknown id gives false. created_at and
// last_scan_ranks are left out on purpose of the statement: saving a project that was read a while
// ago can't put its old ranks over newer ones.
Result<bool> Database::update_project(const Project& project) {
    return run([&](Connection& db) -> bool {
        return db.execute(R"sql(
            UPDATE projects
            SET name = ?2, business_name = ?3, address = ?4, latitude = ?5, longitude = ?6, keywords = ?7,
                grid_size = ?8, grid_spacing_meters = ?9, grid_shape = ?10, kind = ?11, updated_at = ?12
            WHERE id = ?1)sql",
                          project.id, project.name, project.business_name, project.address, project.latitude,
                          project.longitude, project.keywords, project.grid_size, project.grid_spacing_meters,
                          project.grid_shape, project.kind, project.updated_at);
    });
}

// Leaves updated_at alone, so new ranks don't move a project to the top of get_projects.
Result<> Database::update_last_scan_ranks(const std::string& project_id, const GridRanks& ranks) {
    return run([&](Connection& db) {
        db.execute("UPDATE projects SET last_scan_ranks = ?2 WHERE id = ?1", project_id, ranks);
    });
}

}  // namespace korvalune
