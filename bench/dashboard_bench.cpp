// The dashboard of a project with a long history: 1,000 scans of 49 points with 20 listings a point.

#include <fstream>

#include <SQLiteCpp/SQLiteCpp.h>

#include "base/random.h"
#include "bench/support/figures.h"
#include "support/results.h"
#include "support/samples.h"

namespace korvalune::bench {
namespace {

using test::must;

constexpr int scans_in_project = 1000;

// Scans start an hour apart, take 5 minutes and share 5 keywords. Of a scan's 49 points, the 7
// whose n divides by 7 find nothing and have no rank; n = 8 gets rank 9. The points come from the
// same numbers table, so fewer than 49 scans would also mean fewer points. The temporary table
// lasts as long as its connection, so a second run needs a new one. The listings stand in a quoted
// SQL literal and must hold no apostrophe.
constexpr const char* insert_history = R"sql(
    CREATE TEMP TABLE numbers AS
    WITH RECURSIVE counter(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM counter WHERE n + 1 < {scans})
    SELECT n FROM counter;

    INSERT INTO scans (id, project_id, keyword, status, total_points, completed_points, grid_spacing_meters,
                       started_at, completed_at, cost_usd)
    SELECT lower(hex(randomblob(18))), '{project}', 'keyword ' || (n % 5), 'completed', 49, 49, 1000,
           strftime('%Y-%m-%dT%H:%M:%S+00:00', 1700000000 + n * 3600, 'unixepoch'),
           strftime('%Y-%m-%dT%H:%M:%S+00:00', 1700000300 + n * 3600, 'unixepoch'), NULL
    FROM numbers;

    INSERT INTO scan_usage SELECT id, date(started_at), 'gui' FROM scans WHERE project_id = '{project}';

    INSERT INTO scan_results (id, scan_id, latitude, longitude, rank, found, error, scanned_at, is_center, top_results)
    SELECT lower(hex(randomblob(18))), id, -31.9, 115.8, IIF(n % 7, 1 + n % 20, NULL), n % 7 > 0, NULL,
           completed_at, n = 0, '{listings}'
    FROM scans CROSS JOIN (SELECT n FROM numbers LIMIT 49) WHERE project_id = '{project}')sql";

// Computes figures for each scan of one project from its points alone, without touching the
// listings.
constexpr const char* bare_aggregate = R"sql(
    SELECT scan_id, COUNT(*), SUM(found), SUM(rank <= 3), AVG(rank), MIN(rank) FROM scan_results
    WHERE scan_id IN (SELECT id FROM scans WHERE project_id = ?1) GROUP BY scan_id)sql";

std::string listings_json(int count) {
    std::vector<BusinessResult> listings;
    for (int place = 1; place <= count; ++place) {
        listings.push_back({.name = fmt::format("Plumbing Business {}", place),
                            .rating = 4.6,
                            .review_count = 180,
                            .place_id = "ChIJ" + random_hex(12)});
    }
    return to_json_text(listings);
}

/// A store that holds the project with its history.
struct Store {
    // The members are ready by now, so the history can go to the project that the store already
    // holds.
    Store() { add_history(project, scans_in_project, 20); }

    void add_history(const Project& owner, int scans, int listings) const {
        test::run_sql(db->path(),
                      fmt::format(insert_history, fmt::arg("project", owner.id), fmt::arg("scans", scans),
                                  fmt::arg("listings", listings_json(listings))));
    }

    void read_dashboard() const {
        // Counts the scans, so that a dashboard that drops some, or takes in those of another
        // project, cannot pass as a fast one.
        if (must(db->get_project_dashboard(project.id)).scans.size() != scans_in_project) {
            throw std::runtime_error("the dashboard is incomplete");
        }
    }

    // The order of these three matters: the database opens in the folder, and the project is
    // stored in the database. They are destroyed in reverse, the database before its folder.
    TemporaryPath folder{fs::temp_directory_path() / ("korvalune-bench-" + random_hex(4))};
    std::unique_ptr<Database> db = must(Database::open(folder.path()));
    Project project = test::store_project(*db);
};

double bytes_read_so_far() {
    std::string label;
    double bytes = 0;
    // The first line of this file is rchar, the bytes that read calls have returned. It includes
    // those served from the system's cache, so the figure does not depend on what is cached there.
    std::ifstream("/proc/self/io") >> label >> bytes;
    return bytes;
}

void measure() {
    Store alone;
    // Any use of the listings would have to read them from the file, as a new connection has no cache.
    alone.db = must(Database::open(alone.folder.path()));
    const double before = bytes_read_so_far();
    alone.read_dashboard();
    // With 2,000 bytes of listings a point this is 49 * 1000 * 2000 = 98 MB, of which the
    // dashboard may read 4.9 MB.
    const double listing_bytes = 49.0 * scans_in_project * listings_json(20).size();
    report_at_most("dashboard: bytes read / bytes of the listings",
                   (bytes_read_so_far() - before) / listing_bytes, 0.05);

    // Opened once, outside the timed function, so that connecting is not part of the yardstick.
    const SQLite::Database connection(alone.db->path().string());
    const auto run_bare_aggregate = [&] {
        SQLite::Statement query(connection, bare_aggregate);
        query.bind(1, alone.project.id);
        while (query.executeStep()) {
        }
    };
    const auto read_alone = [&] { alone.read_dashboard(); };
    report_at_most("dashboard / bare SQL aggregate", time_ratio(read_alone, run_bare_aggregate, 50), 2);

    // The other projects' points list nobody: the dashboard reads no listings, and they would fill gigabytes.
    const Store crowded;
    // Adds 10,000 scans, or 490,000 points, under a second project. The project that is read keeps
    // its 1,000 scans, so both timed reads return equally many.
    crowded.add_history(test::store_project(*crowded.db), 10 * scans_in_project, 0);
    report_at_most("dashboard among 10 times as many other scans / alone",
                   time_ratio([&] { crowded.read_dashboard(); }, read_alone, 50), 1.2);
}

}  // namespace
}  // namespace korvalune::bench

int main() {
    korvalune::bench::measure();
}
