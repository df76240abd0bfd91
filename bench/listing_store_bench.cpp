// What an agency's history costs on disk, and what reading one scan of it costs. A project's 10 keywords,
// scanned weekly for 100 weeks, make 1,000 scans of 49 points with 20 listings each, which are stored through
// the store's own write path. A larger store holds whole projects, 100 for 100,000 scans: the others are
// written as copies of the first, with businesses of their own. An argument measures one size only.

#include <SQLiteCpp/SQLiteCpp.h>

#include "base/random.h"
#include "bench/support/agency.h"
#include "bench/support/figures.h"
#include "commands/table.h"
#include "mcp/server.h"
#include "support/test_app.h"

namespace korvalune::bench {
namespace {

using test::must;

constexpr int points_per_scan = 49;
constexpr double bytes_per_scan_bound = 24 * 1024;

int64_t used_bytes(const fs::path& file) {
    SQLite::Database store(file.string(), SQLite::OPEN_READWRITE);
    store.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    const auto pragma = [&](const char* name) {
        return store.execAndGet(fmt::format("PRAGMA {}", name)).getInt64();
    };
    return (pragma("page_count") - pragma("freelist_count")) * pragma("page_size");
}

/// The point rows and the listings that the page shows, in no order and unchecked.
constexpr const char* bare_points = R"sql(
    SELECT id, latitude, longitude, rank, found, error, scanned_at, is_center, listing_places
    FROM scan_results WHERE scan_id = ?1)sql";
constexpr const char* bare_listings = R"sql(
    SELECT listing FROM listings
    WHERE id IN (SELECT value FROM json_each((SELECT listing_ids FROM scan_listings WHERE scan_id = ?1))))sql";

void measure(int projects) {
    test::TestApp app;
    const int64_t empty = used_bytes(app.db().path());
    const std::vector<Scan> scans = fill_agency(app.db(), projects, points_per_scan).first_scans;
    const int stored = projects * scans_per_project;
    report_at_most(fmt::format("bytes per scan at {} scans", stored),
                   static_cast<double>(used_bytes(app.db().path()) - empty) / stored, bytes_per_scan_bound);

    const std::string scan_id = scans[scans.size() / 2].id;
    const SQLite::Database connection(app.db().path().string());
    const auto bare_sql = [&] {
        for (const char* sql : {bare_points, bare_listings}) {
            SQLite::Statement query(connection, sql);
            query.bind(1, scan_id);
            while (query.executeStep()) {
            }
        }
    };
    const Json arguments = Json::object({{"scanId", scan_id}});
    const auto command = [&] { must(run_command(app.state(), "get_scan_results", arguments)); };
    report_at_most(fmt::format("scan results command / bare SQL at {} scans", stored),
                   time_ratio(command, bare_sql, 30), 3);

    const mcp::KorvaluneMcpServer server(app.state());
    const Json call =
        Json::object({{"name", "get_scan_results"}, {"arguments", Json::object({{"id", scan_id}})}});
    const auto tool = [&] { must(server.answer("tools/call", call)); };
    report_at_most(fmt::format("scan results tool / bare SQL at {} scans", stored),
                   time_ratio(tool, bare_sql, 30), 3);
}

}  // namespace
}  // namespace korvalune::bench

int main(int argc, char** argv) {
    using namespace korvalune;
    const std::vector<int> sizes = argc > 1 ? std::vector{std::stoi(argv[1])} : std::vector{1'000, 100'000};
    const fs::path temporary = fs::temp_directory_path();
    for (const int scans : sizes) {
        const TemporaryPath home(temporary / ("korvalune-bench-" + random_hex(4)));
        setenv("HOME", home.path().c_str(), 1);
        setenv("TMPDIR", home.path().c_str(), 1);
        bench::measure(std::max(1, scans / bench::scans_per_project));
    }
}
