#pragma once

#include <map>
#include <set>

#include "db/database.h"
#include "scanner/dataforseo/prices.h"
#include "scanner/point_result.h"

namespace korvalune::dataforseo {

/// What one scan has sent and got back, from which its spend follows.
class ApiScanState {
public:
    /// So many identical failures at the start mean that every point would fail.
    static constexpr size_t opening_outcomes = 3;

    void note_submitted(size_t point_index, double cost_usd);
    void note(const PointResult& point);

    /// Each submitted point at the highest cost reported for it, else at the mode's price. A live request
    /// that failed without naming a cost was free; a queue task is paid for when it is posted.
    double spend(ApiMode mode) const;
    size_t submitted_count() const { return submitted_.size(); }
    size_t success_count() const { return success_count_; }
    /// The errors, or none for a success, of the first results that were not transient.
    const std::vector<std::optional<std::string>>& first_outcomes() const { return first_outcomes_; }

private:
    void note_cost(size_t point_index, double cost_usd);

    std::vector<size_t> submitted_;
    std::vector<std::optional<std::string>> first_outcomes_;
    std::map<size_t, double> cost_by_point_;
    std::set<size_t> failed_points_;
    size_t success_count_ = 0;
};

/// Brings the scan's cost and its row in the spend ledger up to date, once it has submitted anything.
/// Failures are only printed.
void record_spend_so_far(Database& db, const std::string& scan_id, const ApiScanState& state, ApiMode mode);

}  // namespace korvalune::dataforseo
