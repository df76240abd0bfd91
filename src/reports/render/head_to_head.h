#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "reports/model/sections.h"

namespace korvalune {

/// One row of the head-to-head table of the business and its strongest competitor.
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
/// A row's label stands over both columns, so it speaks of neither side.
std::vector<LbH2HRow> head_to_head(const ReportSections& sections);

/// Names what the competitor is ahead on: the leader only when it is ahead on every row, the top-ranked
/// business when on the map's position (and top-three share) alone. Says that the business leads when the
/// competitor is ahead on none of the rows and the business on some.
std::string head_to_head_caption(std::span<const LbH2HRow> rows);

}  // namespace korvalune
