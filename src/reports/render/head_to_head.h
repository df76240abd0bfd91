#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "reports/model/sections.h"

namespace korvalune {

/// One row of "You vs the current leader".
struct LbH2HRow {
    enum class Outcome : uint8_t { Win, Loss, Tie, NotComparable };

    std::string you;
    std::string them;
    std::string you_class;
    std::string them_class;
    std::string label;
    Outcome outcome = Outcome::NotComparable;

    static Record<LbH2HRow> record();
};

/// The first of the competitors; null when there is none or the scan had no points.
const CompetitorRow* leader_of(const MapVisibilitySection& map);

/// Always four rows: position, top-three share, rating and reviews. Figures that read the same are a tie.
std::vector<LbH2HRow> head_to_head(const ReportSections& sections);

}  // namespace korvalune
