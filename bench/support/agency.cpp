#include "bench/support/agency.h"

#include <cmath>

#include <SQLiteCpp/SQLiteCpp.h>

#include "base/text.h"
#include "base/time.h"
#include "support/listings.h"
#include "support/results.h"
#include "support/samples.h"

namespace korvalune::bench {
namespace {

using test::must;

/// A client whose business its town lists, near the top at the centre, and who tracks the keywords scanned.
Project client_project(const test::ListingTown& town) {
    Project project = test::sample_project();
    project.business_name = town.grid(1, 0).at(0).at(3).name;
    project.keywords.clear();
    for (int keyword = 0; keyword < keywords_per_project; ++keyword) {
        project.keywords.push_back(fmt::format("keyword {}", keyword));
    }
    return project;
}

std::vector<Scan> store_history(Database& db, const Project& project, const test::ListingTown& town,
                                int points) {
    const int grid_size = static_cast<int>(std::ceil(std::sqrt(points)));
    std::vector<Scan> scans;
    for (int week = 0; week < weeks_kept; ++week) {
        for (int keyword = 0; keyword < keywords_per_project; ++keyword) {
            const Instant completed =
                Instant(history_start) + std::chrono::weeks(week) + std::chrono::minutes(keyword);
            std::vector<std::vector<BusinessResult>> grid = town.grid(grid_size, week, keyword);
            grid.resize(points);
            scans.push_back(
                test::store_scan(db, project, grid, project.keywords[keyword], format_rfc3339(completed)));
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
    if (copied == listing) throw std::runtime_error("a listing without a place id cannot be copied");
    return copied;
}

constexpr const char* copy_rows = R"sql(
    INSERT INTO projects SELECT :copy_project, name, business_name, address, latitude, longitude, keywords,
                                grid_size, grid_spacing_meters, grid_shape, last_scan_ranks, kind, created_at,
                                updated_at
    FROM projects WHERE id = :project;

    -- The store totals each copy's points as they are inserted, as it totals a scan's points as it stores them.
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

/// Writes copies of a project's rows as the store itself would have written them. Copy n's listings have the
/// ids of the project's listings plus n times the highest of those.
class ProjectCopier {
public:
    ProjectCopier(const fs::path& file, std::string project_id)
        : store_(file.string(), SQLite::OPEN_READWRITE), project_id_(std::move(project_id)) {
        for (SQLite::Statement query(store_, "SELECT id, listing FROM listings"); query.executeStep();) {
            listings_.emplace_back(query.getColumn(0).getInt64(), query.getColumn(1).getString());
        }
        offset_ = store_.execAndGet("SELECT MAX(id) FROM listings").getInt64();
    }

    int64_t listing_offset(int copy) const { return copy * offset_; }

    void copy(int copy) {
        SQLite::Transaction transaction(store_);
        SQLite::Statement add_listing(store_, R"sql(
            INSERT INTO listings (id, digest, listing, uses)
            SELECT ?1, ?2, ?3, uses FROM listings WHERE id = ?4)sql");
        for (const auto& [id, listing] : listings_) {
            const std::string copied = copied_listing(listing, copy);
            add_listing.bind(1, id + listing_offset(copy));
            add_listing.bind(2, listing_digest(copied));
            add_listing.bind(3, copied);
            add_listing.bind(4, id);
            add_listing.exec();
            add_listing.reset();
        }
        // One statement at a time, as exec would not bind the names.
        for (const std::string_view sql : split(copy_rows, ";")) {
            if (!non_blank(sql)) continue;
            SQLite::Statement statement(store_, std::string(sql));
            for (const auto& [name, value] : {std::pair{":copy_project", copied_id(project_id_, copy)},
                                              {":project", project_id_},
                                              {":prefix", id_prefix(copy)},
                                              {":offset", std::to_string(listing_offset(copy))}}) {
                if (statement.getIndex(name) != 0) statement.bind(name, value);
            }
            statement.exec();
        }
        transaction.commit();
    }

    /// The number of the copy's listings whose count of uses is not the number of the copy's scans that list
    /// them, with those that its scans name but the store lacks.
    int64_t miscounted_listings(int copy) {
        SQLite::Statement query(store_, R"sql(
            WITH named AS (
                SELECT j.value AS id, COUNT(*) AS scans
                FROM scans s JOIN scan_listings l ON l.scan_id = s.id, json_each(l.listing_ids) j
                WHERE s.project_id = ?1 GROUP BY j.value),
            own AS (SELECT id, uses FROM listings WHERE id > ?2 AND id <= ?3)
            SELECT COUNT(*) FROM own FULL JOIN named ON named.id = own.id WHERE own.uses IS NOT named.scans)sql");
        query.bind(1, copied_id(project_id_, copy));
        query.bind(2, listing_offset(copy));
        query.bind(3, listing_offset(copy + 1));
        query.executeStep();
        return query.getColumn(0).getInt64();
    }

private:
    SQLite::Database store_;
    std::string project_id_;
    std::vector<std::pair<int64_t, std::string>> listings_;
    int64_t offset_ = 0;
};

/// Throws unless the first copy of `scan` reads as the scan, its points and its history's totals, with the
/// ids and place ids of the copy, and counts the uses of its listings as the store counts them, so that
/// deleting it frees them.
void expect_read_as_own(Database& db, ProjectCopier& copier, const Scan& scan) {
    Scan expected_scan = must(db.get_scan(scan.id)).value();
    expected_scan.id = copied_id(scan.id, 1);
    expected_scan.project_id = copied_id(scan.project_id, 1);
    std::vector<ScanResult> expected = must(db.get_scan_results(scan.id));
    for (ScanResult& point : expected) {
        point.id = copied_id(point.id, 1);
        point.scan_id = copied_id(point.scan_id, 1);
        for (BusinessResult& listing : point.top_results) {
            listing = must(from_json_text<BusinessResult>(copied_listing(to_json_text(listing), 1)));
        }
    }
    const auto history_of = [&](const std::string& scan_id) {
        std::vector<ScanHistoryRow> rows = must(db.get_scan_statistics({scan_id}));
        if (rows.size() != 1) throw std::runtime_error("a scan has no history row");
        rows[0].id = rows[0].project_id = "";
        return to_json_text(rows[0]);
    };
    if (must(db.get_scan(expected_scan.id)) != expected_scan ||
        must(db.get_scan_results(expected_scan.id)) != expected ||
        history_of(expected_scan.id) != history_of(scan.id) || copier.miscounted_listings(1) != 0) {
        throw std::runtime_error("the store does not read the copied rows as its own");
    }
}

}  // namespace

AgencyHistory fill_agency(Database& db, int projects, int points) {
    const test::ListingTown town(1);
    const Project first = test::store_project(db, client_project(town));
    AgencyHistory agency{{first.id}, store_history(db, first, town, points)};
    ProjectCopier copier(db.path(), first.id);
    for (int copy = 1; copy < projects; ++copy) {
        copier.copy(copy);
        if (copy == 1) expect_read_as_own(db, copier, agency.first_scans[agency.first_scans.size() / 3]);
        agency.project_ids.push_back(copied_id(first.id, copy));
    }
    return agency;
}

}  // namespace korvalune::bench
