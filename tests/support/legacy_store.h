#pragma once

#include "db/database.h"

namespace korvalune::test {

/// A scan with its points, as a store holds them.
struct StoredScan {
    Scan scan;
    std::vector<ScanResult> points;
};

/// Weekly completed scans of the project, one keyword after another, with the listings of a town made from
/// `seed`. The project's business is listed at some points.
std::vector<StoredScan> weekly_history(const Project& project, int scans, uint64_t seed = 7,
                                       int grid_size = 7);

/// Writes, into a new store file in `folder`, what a version before shared listings wrote: its schema, and
/// the project and scans with each point's listings in full.
void write_legacy_store(const fs::path& folder, const Project& project, const std::vector<StoredScan>& scans);

}  // namespace korvalune::test
