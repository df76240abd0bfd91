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

/// Says that the business leads only when it is behind on none of the rows. Where the competitor is ahead
/// on the map's rows and behind on neither, names what it is ahead on: the leader only when that is every
/// row, the top-ranked business when it holds the better position.
std::string head_to_head_caption(std::span<const LbH2HRow> rows);

}  // namespace korvalune
