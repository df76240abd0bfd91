// The commands that compute statistics, against the reads that they cannot do without.

#include <SQLiteCpp/SQLiteCpp.h>

#include "base/random.h"
#include "bench/support/figures.h"
#include "commands/table.h"
#include "support/samples.h"
#include "support/test_app.h"

namespace korvalune::bench {
namespace {

using test::must;

// Gives every project in the store 50 scans a day apart, 25 for each of two keywords, and every
// scan 49 points. Ranks run from 1 to 20 and start again: n = 20 has rank 20, n = 21 none and n =
// 22 rank 1. So 3 points of a scan (0, 21 and 42) are not found.
constexpr const char* insert_50_scans_a_project = R"sql(
    CREATE TEMP TABLE numbers AS
    WITH RECURSIVE counter(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM counter WHERE n < 49)
    SELECT n FROM counter;

    INSERT INTO scans (id, project_id, keyword, status, total_points, completed_points, completed_at)
    SELECT lower(hex(randomblob(18))), id, IIF(n % 2, 'plumber', 'blocked drains'), 'completed', 49, 49,
           strftime('%Y-%m-%dT%H:%M:%S+00:00', 1700000000 + n * 86400, 'unixepoch')
    FROM projects CROSS JOIN numbers;

    INSERT INTO scan_results (id, scan_id, latitude, longitude, rank, found, scanned_at, is_center, top_results)
    SELECT lower(hex(randomblob(18))), id, -31.9, 115.8, NULLIF(n % 21, 0), n % 21 > 0, completed_at, n = 0, '[]'
    FROM scans CROSS JOIN numbers WHERE n < 49)sql";

// A point without a rank counts as 20: ranks 1, 3 and none average (1 + 3 + 20) / 3 = 8.
constexpr const char* bare_aggregate =
    "SELECT scan_id, AVG(COALESCE(rank, 20)) FROM scan_results GROUP BY scan_id";

/// 81 points of 20 listings, out of 100 businesses that come and go across the grid.
std::vector<std::vector<BusinessResult>> crowded_grid() {
    // Each point lists the 20 businesses from its own number on, so the list moves by one from
    // point to point. Business 50 comes last at point 31, first at point 50 and is gone at 51,
    // while business 0 is listed at point 0 only.
    std::vector<std::vector<BusinessResult>> points(81);
    for (int point = 0; point < 81; ++point) {
        for (int business = point; business < point + 20; ++business) {
            const std::string place_id = fmt::format("ChIJ{:023}", business);
            points[point].push_back({.name = fmt::format("Plumbing & Gas Business {}", business),
                                     .rating = 4.6,
                                     .review_count = 180,
                                     .place_id = place_id,
                                     .place_url = "https://www.google.com/maps/place/?q=place_id:" + place_id,
                                     .address = "1 Hay St",
                                     .latitude = -31.9512,
                                     .longitude = 115.8613,
                                     .category = "Plumber"});
        }
    }
    return points;
}

void measure_summaries(test::TestApp& app) {
    for (int project = 0; project < 100; ++project) {
        test::store_project(app.db());
    }
    // Has to follow the loop, as the statement adds scans to the projects that exist when it runs:
    // 100 projects make 5,000 scans and 245,000 points.
    test::run_sql(app.db().path(), insert_50_scans_a_project);
    const SQLite::Database connection(app.db().path().string());

    const auto summarize = [&] { must(run_command(app.state(), "get_project_summaries", Json::object())); };
    const auto aggregate = [&] {
        // The query is prepared anew in each round and stepped to its end, so that all groups are
        // computed.
        for (SQLite::Statement query(connection, bare_aggregate); query.executeStep();) {
        }
    };
    report_at_most("project summaries / bare SQL aggregate", time_ratio(summarize, aggregate, 30), 2);
}

void measure_competitors(test::TestApp& app) {
    const Project project = test::store_project(app.db());
    const Scan scan = test::store_scan(app.db(), project, crowded_grid());
    const Json arguments = Json::object({{"projectId", project.id}, {"scanId", scan.id}});

    const auto sum_up = [&] { must(run_command(app.state(), "get_scan_competitors", arguments)); };
    const auto read = [&] { must(app.db().get_scan_results(scan.id)); };
    // The command needs these 1,620 listings itself, so the bound leaves its own work half the
    // time of the read: 15 ms in all where reading takes 10.
    report_at_most("scan competitors / reading the results", time_ratio(sum_up, read, 100), 1.5);
}

}  // namespace
}  // namespace korvalune::bench

int main() {
    using namespace korvalune;
    // The variables are set before the app is built, so that it finds its folders here. Declared
    // first, this path also outlives the app.
    const TemporaryPath home(fs::temp_directory_path() / ("korvalune-bench-" + random_hex(4)));
    setenv("HOME", home.path().c_str(), 1);
    setenv("TMPDIR", home.path().c_str(), 1);
    test::TestApp app;
    // The summaries come first, while the store holds nothing but their 100 projects. After the
    // other measurement its project would get 50 scans as well.
    bench::measure_summaries(app);
    bench::measure_competitors(app);
}
