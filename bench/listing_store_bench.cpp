// What an agency's history costs on disk, and what reading one scan of it costs. A project's 10 keywords,
// scanned weekly for 100 weeks, make 1,000 scans of 49 points with 20 listings each, which are stored through
// the store's own write path. A larger store holds whole projects, 100 for 100,000 scans: the others are
// written as copies of the first, with businesses of their own. An argument measures one size only.

#include <SQLiteCpp/SQLiteCpp.h>

#include "base/random.h"
#include "base/text.h"
#include "base/time.h"
#include "bench/support/figures.h"
#include "commands/table.h"
#include "mcp/server.h"
#include "support/listings.h"
#include "support/samples.h"
#include "support/test_app.h"

namespace korvalune::bench {
namespace {

using test::must;

constexpr int keywords = 10;
constexpr int weeks = 100;
constexpr int scans_in_project = keywords * weeks;
constexpr int grid_size = 7;
constexpr double bytes_per_scan_bound = 24 * 1024;

/// The scans of a project, stored point by point as they ran.
std::vector<Scan> store_history(Database& db, const Project& project) {
    const test::ListingTown town(1);
    std::vector<Scan> scans;
    for (int week = 0; week < weeks; ++week) {
        for (int keyword = 0; keyword < keywords; ++keyword) {
            const Instant completed = Instant(std::chrono::seconds(1700000000)) + std::chrono::weeks(week) +
                                      std::chrono::minutes(keyword);
            scans.push_back(test::store_scan(db, project, town.grid(grid_size, week, keyword),
                                             fmt::format("keyword {}", keyword), format_rfc3339(completed)));
        }
    }
    return scans;
}

/// Ids of the copy: the first four letters say which, and as no hexadecimal number has a k no id is taken.
std::string id_prefix(int copy) {
    return fmt::format("k{:03x}", copy);
}

std::string copied_id(const std::string& id, int copy) {
    return id_prefix(copy) + id.substr(4);
}

/// A listing of the copy's own town, in which every place id differs.
std::string copied_listing(const std::string& listing, int copy) {
    std::string copied;
    const std::string place = fmt::format("K{:03x}", copy);
    for (size_t start = 0, found; start <= listing.size(); start = found + 4) {
        found = std::min(listing.find("ChIJ", start), listing.size());
        copied.append(listing, start, found - start);
        if (found < listing.size()) copied += place;
    }
    return copied;
}

constexpr const char* copy_rows = R"sql(
    INSERT INTO projects SELECT :copy_project, name, business_name, address, latitude, longitude, keywords,
                                grid_size, grid_spacing_meters, grid_shape, last_scan_ranks, kind, created_at,
                                updated_at
    FROM projects WHERE id = :project;

    INSERT INTO scans (id, project_id, keyword, status, total_points, completed_points, grid_spacing_meters,
                       started_at, completed_at, cost_usd)
    SELECT :prefix || substr(id, 5), :copy_project, keyword, status, total_points, completed_points,
           grid_spacing_meters, started_at, completed_at, cost_usd
    FROM scans WHERE project_id = :project;

    INSERT INTO scan_listings
    SELECT :prefix || substr(l.scan_id, 5),
           (SELECT json_group_array(value + :offset) FROM json_each(l.listing_ids))
    FROM scans s JOIN scan_listings l ON l.scan_id = s.id WHERE s.project_id = :project;

    INSERT INTO scan_results (id, scan_id, latitude, longitude, rank, found, error, scanned_at, is_center,
                              top_results, listing_places)
    SELECT :prefix || substr(r.id, 5), :prefix || substr(r.scan_id, 5), r.latitude, r.longitude, r.rank, r.found,
           r.error, r.scanned_at, r.is_center, r.top_results, r.listing_places
    FROM scans s JOIN scan_results r ON r.scan_id = s.id WHERE s.project_id = :project)sql";

/// Writes `copies` more projects like `project`, as the store itself would have written them.
void copy_project(const fs::path& file, const Project& project, int copies) {
    SQLite::Database store(file.string(), SQLite::OPEN_READWRITE);
    std::vector<std::pair<int64_t, std::string>> listings;
    for (SQLite::Statement query(store, "SELECT id, listing FROM listings"); query.executeStep();) {
        listings.emplace_back(query.getColumn(0).getInt64(), query.getColumn(1).getString());
    }
    const int64_t offset = store.execAndGet("SELECT MAX(id) FROM listings").getInt64();

    for (int copy = 1; copy <= copies; ++copy) {
        SQLite::Transaction transaction(store);
        SQLite::Statement add_listing(store, R"sql(
            INSERT INTO listings (id, digest, listing, uses)
            SELECT ?1, ?2, ?3, uses FROM listings WHERE id = ?4)sql");
        for (const auto& [id, listing] : listings) {
            const std::string copied = copied_listing(listing, copy);
            add_listing.bind(1, id + copy * offset);
            add_listing.bind(2, listing_digest(copied));
            add_listing.bind(3, copied);
            add_listing.bind(4, id);
            add_listing.exec();
            add_listing.reset();
        }
        // One statement at a time, as exec would not bind the names.
        for (const std::string_view sql : split(copy_rows, ";")) {
            if (!non_blank(sql)) continue;
            SQLite::Statement statement(store, std::string(sql));
            for (const auto& [name, value] : {std::pair{":copy_project", copied_id(project.id, copy)},
                                              {":project", project.id},
                                              {":prefix", id_prefix(copy)},
                                              {":offset", std::to_string(copy * offset)}}) {
                if (statement.getIndex(name) != 0) statement.bind(name, value);
            }
            statement.exec();
        }
        transaction.commit();
    }
}

/// The copy of a scan reads as the scan, with the ids and place ids of the copy.
void check_copy(Database& db, const Scan& scan) {
    std::vector<ScanResult> expected = must(db.get_scan_results(scan.id));
    for (ScanResult& point : expected) {
        point.id = copied_id(point.id, 1);
        point.scan_id = copied_id(point.scan_id, 1);
        for (BusinessResult& listing : point.top_results) {
            listing = must(from_json_text<BusinessResult>(copied_listing(to_json_text(listing), 1)));
        }
    }
    if (must(db.get_scan_results(copied_id(scan.id, 1))) != expected) {
        throw std::runtime_error("the store does not read the copied rows as its own");
    }
}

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
    const Project project = test::store_project(app.db());
    const std::vector<Scan> scans = store_history(app.db(), project);
    if (projects > 1) {
        copy_project(app.db().path(), project, projects - 1);
        check_copy(app.db(), scans[scans.size() / 3]);
    }
    const int stored = projects * scans_in_project;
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
        bench::measure(std::max(1, scans / bench::scans_in_project));
    }
}
