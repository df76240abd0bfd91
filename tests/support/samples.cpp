/*
 * Fills a store for tests. Projects, scans and points go through the store's own operations, and a
 * failure in one ends the test; raw SQL runs on a separate connection that is opened for one call
 * and closed after it.
 */
#include "support/samples.h"

#include <algorithm>

#include <SQLiteCpp/Database.h>

#include "base/random.h"
#include "support/paths.h"
#include "support/results.h"

namespace korvalune::test {

std::unique_ptr<Database> open_database() {
    return must(Database::open(home() / "data"));
}

void run_sql(const fs::path& database_file, const std::string& sql) {
    // Waits up to 5000 ms for another connection's lock before it throws. A missing file is an
    // error too, as this mode does not create one.
    SQLite::Database(database_file.string(), SQLite::OPEN_READWRITE, 5000).exec(sql);
}

int64_t count(const fs::path& database_file, const std::string& sql) {
    // Takes the first column of the first row, and throws if the query gives no row.
    return SQLite::Database(database_file.string(), SQLite::OPEN_READONLY, 5000).execAndGet(sql).getInt64();
}

Project sample_project() {
    return {
        .id = new_uuid(),
        .name = "Perth",
        .business_name = "Perth Plumbing",
        .address = "1 Hay St, Perth",
        .latitude = -31.92,
        .longitude = 115.8055,
        .keywords = {"plumber", "blocked drains"},
        .grid_size = 3,
        .grid_spacing_meters = 500,
        .created_at = "2026-01-01T00:00:00+00:00",
        .updated_at = "2026-01-01T00:00:00+00:00",
    };
}

Project store_project(Database& db, Project project) {
    must(db.create_project(project));
    return project;
}

Scan store_scan(Database& db, const Project& project, const std::vector<std::vector<BusinessResult>>& points,
                const std::string& keyword, const std::string& completed_at) {
    const auto count = static_cast<int32_t>(points.size());
    // The scan is stored as already completed, so both point counts are the number of lists and
    // both times are the same.
    const Scan scan{
        new_uuid(),   project.id,  keyword, ScanStatus::Completed, count, count, project.grid_spacing_meters,
        completed_at, completed_at};
    must(db.create_scan(scan));

    for (int32_t index = 0; index < count; ++index) {
        const auto& listings = points[index];
        // The name must match exactly, and the first match counts if there are several. A business
        // at index 2 gets rank 3; one that is not listed gets no rank.
        const auto own = std::ranges::find(listings, project.business_name, &BusinessResult::name);
        const bool found = own != listings.end();
        // Points run row by row from the project's own coordinates. On a grid of 3, index 5 is row
        // 1, column 2: 0.005 degrees up in latitude and 0.010 in longitude. The zero-padded number
        // keeps ids in order as text, so 0010 follows 0009.
        must(db.save_scan_result({
            .id = fmt::format("{}-{:04}", scan.id, index),
            .scan_id = scan.id,
            .latitude = project.latitude + 0.005 * (index / project.grid_size),
            .longitude = project.longitude + 0.005 * (index % project.grid_size),
            .rank = found ? std::optional(static_cast<int32_t>(own - listings.begin()) + 1) : std::nullopt,
            .found = found,
            .top_results = listings,
            .scanned_at = completed_at,
            .is_center = index == 0,
        }));
    }
    return scan;
}

void store_turned_away_points(Database& db, const Scan& scan, int count) {
    for (int index = 0; index < count; ++index) {
        // In text order "turned-away" comes after the digits of the ordinary ids. Numbering starts
        // at 0 on each call, so a second call for the same scan would repeat the ids. The scan's
        // own point counts are not raised.
        must(db.save_scan_result({.id = fmt::format("{}-turned-away-{:04}", scan.id, index),
                                  .scan_id = scan.id,
                                  .error = "Google showed an unusual traffic page",
                                  .scanned_at = scan.completed_at.value_or("")}));
    }
}

}  // namespace korvalune::test
