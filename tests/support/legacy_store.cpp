/*
 * Makes up a scan history for a project and writes such a history into a SQLite file with the
 * schema of the first migration. The history takes its listings from a ListingTown and derives
 * ids, dates, ranks and errors from plain counters, so the same arguments give the same scans. The
 * writer stores the project, then each scan followed by its points, in one transaction.
 */
#include "support/legacy_store.h"

#include <algorithm>

#include <SQLiteCpp/SQLiteCpp.h>

#include "support/listings.h"
#include "support/paths.h"
#include "support/results.h"

namespace korvalune::test {

std::vector<StoredScan> weekly_history(const Project& project, int scans, uint64_t seed, int grid_size) {
    const ListingTown town(seed);
    std::vector<StoredScan> history;
    for (int index = 0; index < scans; ++index) {
        // The project needs at least one keyword, as its count is the divisor. With three
        // keywords, scan 7 is keyword 7 % 3 = 1 in week 7 / 3 = 2.
        const int keyword = index % static_cast<int>(project.keywords.size());
        const int week = index / static_cast<int>(project.keywords.size());
        // Four weeks make a month, on days 1, 8, 15 and 22, so week 5 is 2026-02-08. Dates repeat
        // after 48 weeks. The keyword gives the minute, which tells apart the scans of one week.
        const std::string completed_at =
            fmt::format("2026-{:02}-{:02}T09:{:02}:00+00:00", 1 + week / 4 % 12, 1 + week % 4 * 7, keyword);
        StoredScan& stored = history.emplace_back();
        stored.scan = {fmt::format("{:08x}-0000-4000-8000-{:012x}", seed, index),
                       project.id,
                       project.keywords[keyword],
                       ScanStatus::Completed,
                       grid_size * grid_size,
                       grid_size * grid_size,
                       project.grid_spacing_meters,
                       completed_at,
                       completed_at};

        auto grid = town.grid(grid_size, week, keyword);
        for (size_t point = 0; point < grid.size(); ++point) {
            std::vector<BusinessResult>& listings = grid[point];
            // The project's business takes a place at a third of the points.
            if (point % 3 == 0) listings.at(point % listings.size()).name = project.business_name;
            // Point 21 with 20 listings put the business at index 21 % 20 = 1, which makes its
            // rank 2. The search goes by name, so a listing that already bore that name counts as
            // well.
            const auto own = std::ranges::find(listings, project.business_name, &BusinessResult::name);
            const bool found = own != listings.end();
            // Multiplying by 17 puts the ids in another order than the points: with 49 points, 0,
            // 1, 2, 3 become 00, 17, 34, 02. They stay distinct unless the grid's side is a
            // multiple of 17. Initializers run in the order written, so the rank is worked out
            // before the listings are moved away.
            stored.points.push_back({
                .id = fmt::format("{}-{:02}", stored.scan.id, (point * 17) % grid.size()),
                .scan_id = stored.scan.id,
                .latitude = project.latitude + 0.005 * static_cast<double>(point / grid_size),
                .longitude = project.longitude + 0.005 * static_cast<double>(point % grid_size),
                .rank =
                    found ? std::optional(static_cast<int32_t>(own - listings.begin()) + 1) : std::nullopt,
                .found = found,
                .top_results = std::move(listings),
                .error =
                    point == 5 ? std::optional<std::string>("Timed out, kept what was listed") : std::nullopt,
                .scanned_at = completed_at,
                .is_center = point == 0,
            });
        }
    }
    return history;
}

void write_legacy_store(const fs::path& folder, const Project& project,
                        const std::vector<StoredScan>& scans) {
    fs::create_directories(folder);
    SQLite::Database store((folder / database_file_name).string(),
                           SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    // Schema and rows arrive together: an exception before the commit rolls everything back.
    SQLite::Transaction transaction(store);
    store.exec(must(read_file(tests_folder().parent_path() / "src/db/migrations/001_initial.sql")));
    store.exec("PRAGMA user_version = 1");

    // Preparing a statement needs its tables, so this must follow the schema.
    SQLite::Statement add_project(store, R"sql(
        INSERT INTO projects (id, name, business_name, address, latitude, longitude, keywords, grid_size,
                              grid_spacing_meters, grid_shape, kind, created_at, updated_at)
        VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, 'square', 'client', ?10, ?11))sql");
    add_project.bind(1, project.id);
    add_project.bind(2, project.name);
    add_project.bind(3, project.business_name);
    add_project.bind(4, project.address.value_or(""));
    add_project.bind(5, project.latitude);
    add_project.bind(6, project.longitude);
    add_project.bind(7, to_json_text(project.keywords));
    add_project.bind(8, project.grid_size);
    add_project.bind(9, project.grid_spacing_meters);
    add_project.bind(10, project.created_at);
    add_project.bind(11, project.updated_at);
    add_project.exec();

    // ?4 and ?6 each fill two columns: completed points equal total points, and the start equals
    // the end.
    SQLite::Statement add_scan(store, R"sql(
        INSERT INTO scans (id, project_id, keyword, status, total_points, completed_points, grid_spacing_meters,
                           started_at, completed_at)
        VALUES (?1, ?2, ?3, 'completed', ?4, ?4, ?5, ?6, ?6))sql");
    SQLite::Statement add_point(store, R"sql(
        INSERT INTO scan_results (id, scan_id, latitude, longitude, rank, found, error, scanned_at, is_center,
                                  top_results)
        VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10))sql");
    for (const StoredScan& stored : scans) {
        add_scan.bind(1, stored.scan.id);
        add_scan.bind(2, stored.scan.project_id);
        add_scan.bind(3, stored.scan.keyword);
        add_scan.bind(4, stored.scan.total_points);
        // Spacing and completion time are optional in a scan but are read here unchecked, so every
        // scan passed in must have both.
        add_scan.bind(5, *stored.scan.grid_spacing_meters);
        add_scan.bind(6, *stored.scan.completed_at);
        add_scan.exec();
        // A statement that has run must be reset before it can be bound again.
        add_scan.reset();
        for (const ScanResult& point : stored.points) {
            add_point.bind(1, point.id);
            add_point.bind(2, point.scan_id);
            add_point.bind(3, point.latitude);
            add_point.bind(4, point.longitude);
            // Bindings outlive a reset, so a missing rank has to be bound as null; skipping it
            // would store the previous point's rank. The error below needs the same.
            point.rank ? add_point.bind(5, *point.rank) : add_point.bind(5);
            add_point.bind(6, point.found);
            point.error ? add_point.bind(7, *point.error) : add_point.bind(7);
            add_point.bind(8, point.scanned_at);
            add_point.bind(9, point.is_center);
            add_point.bind(10, to_json_text(point.top_results));
            add_point.exec();
            add_point.reset();
        }
    }
    transaction.commit();
}

}  // namespace korvalune::test
