/*
 * Keeps count of what a scan submitted, what it cost and how it began, and writes the resulting
 * spend to the database. Costs are kept by point, so repeated reports for one point do not add up.
 */
#include "scanner/dataforseo/scan_state.h"

#include <algorithm>

#include "base/log.h"

namespace korvalune::dataforseo {

void ApiScanState::note_submitted(size_t point_index, double cost_usd) {
    // A point noted twice is counted and charged once.
    if (std::ranges::count(submitted_, point_index) == 0) submitted_.push_back(point_index);
    note_cost(point_index, cost_usd);
}

void ApiScanState::note_cost(size_t point_index, double cost_usd) {
    if (cost_usd <= 0) return;
    double& highest = cost_by_point_[point_index];
    // A new entry starts at zero, so the first cost is taken as it is, and a later lower one
    // changes nothing.
    highest = std::max(highest, cost_usd);
}

void ApiScanState::note(const PointResult& point) {
    note_cost(point.point_index, point.cost_usd);
    if (point.error) {
        failed_points_.insert(point.point_index);
    } else {
        ++success_count_;
    }
    // Transient results are left out, as they say nothing about whether the other points would
    // fail too.
    if (!point.transient && first_outcomes_.size() < opening_outcomes) first_outcomes_.push_back(point.error);
}

double ApiScanState::spend(ApiMode mode) const {
    double total = 0;
    // Three standard tasks, one reported at 0.0007, come to 0.0007 + 2 * 0.0006 = 0.0019.
    for (const size_t point : submitted_) {
        if (const auto reported = cost_by_point_.find(point); reported != cost_by_point_.end()) {
            total += reported->second;
        } else if (mode != ApiMode::Live || !failed_points_.contains(point)) {
            total += price_per_point(mode);
        }
    }
    return total;
}

void record_spend_so_far(Database& db, const std::string& scan_id, const ApiScanState& state, ApiMode mode) {
    if (state.submitted_count() == 0) return;
    const ApiUsage usage{"dataforseo", std::string(word_of(mode)), scan_id,
                         static_cast<int64_t>(state.submitted_count()), state.spend(mode)};
    // The two writes are independent: if this one fails, the ledger row is still attempted.
    if (const Result<> written = db.update_scan_cost(scan_id, usage.cost_usd); !written) {
        print_diagnostic("[DataForSEO] Failed to record scan cost for {}: {}", scan_id, written.error());
    }
    if (const Result<> written = db.upsert_api_usage_for_scan(usage); !written) {
        print_diagnostic("[DataForSEO] Failed to record API usage for {}: {}", scan_id, written.error());
    }
}

}  // namespace korvalune::dataforseo
