#pragma once

#include "db/database.h"

/// An agency's history in one store, as the benchmarks of the store measure it.
namespace korvalune::bench {

constexpr int keywords_per_project = 10;
constexpr int weeks_kept = 100;
constexpr int scans_per_project = keywords_per_project * weeks_kept;
/// When the first week's scans end, since the epoch.
constexpr std::chrono::seconds history_start(1700000000);

struct AgencyHistory {
    std::vector<std::string> project_ids;
    std::vector<Scan> first_scans;  ///< Those of the first project, in the order in which they ran.
};

/// Fills the store with `projects` projects of 10 keywords, each scanned weekly for 100 weeks, with `points`
/// points a scan and 20 listings a point. The first project is stored point by point through the store's own
/// write path; the others are copies of its rows in the store's format, each with businesses of its own, so
/// that no listing is shared between projects. Throws unless the store reads a copy as it reads its own.
AgencyHistory fill_agency(Database& db, int projects, int points);

}  // namespace korvalune::bench
