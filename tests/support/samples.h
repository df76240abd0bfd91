#pragma once

#include "db/database.h"

namespace korvalune::test {

/// A new store in the test's home.
std::unique_ptr<Database> open_database();

/// Runs SQL on a connection of its own, to set up or break what the store's operations cannot.
void run_sql(const fs::path& database_file, const std::string& sql);
/// The number that a query of one value answers, read on a connection of its own, which waits while another
/// process writes or recovers the store.
int64_t count(const fs::path& database_file, const std::string& sql);

/// "Perth Plumbing" on a 3 x 3 grid, with a new id.
Project sample_project();
Project store_project(Database& db, Project project = sample_project());

/// Stores a completed scan with a point for each list of listings, in an order that the store keeps.
/// A point's rank is the place of the project's business name in its list.
Scan store_scan(Database& db, const Project& project, const std::vector<std::vector<BusinessResult>>& points,
                const std::string& keyword = "plumber",
                const std::string& completed_at = "2026-03-01T10:00:00+00:00");
/// Stores `count` points of the scan after its others, at each of which the map service turned the search
/// away before anything was listed.
void store_turned_away_points(Database& db, const Scan& scan, int count);

}  // namespace korvalune::test
