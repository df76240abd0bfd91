/*
 * Compares the business with the first row of the competitor table on four figures, then words a
 * caption from the outcomes. `head_to_head` builds the rows in a fixed order and
 * `head_to_head_caption` reads them by position, so that order, `map_figures` and `figure_names`
 * must change together.
 */
#include "reports/render/head_to_head.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/text.h"
#include "reports/render/formatting.h"

namespace korvalune {
namespace {

using Outcome = LbH2HRow::Outcome;
using Figure = std::optional<double>;

enum class Better { Lower, Higher };

/// The rows of the map's figures, average position and top-three share, come first.
constexpr size_t map_figures = 2;

/// What each row measures, in the order of the rows, as a caption names it.
constexpr std::array<std::string_view, 4> figure_names{"average position", "top-3 share", "rating",
                                                       "reviews"};

/// The added class of your cell and of theirs, for each outcome.
constexpr std::array<std::pair<const char*, const char*>, 4> cell_classes{
    {{" win", " lose"}, {" lose", " win"}, {" tie", " tie"}, {"", ""}}};

LbH2HRow compare(const char* label, Figure yours, Figure theirs, Better better,
                 std::string (*format)(double)) {
    // NaN and infinity count as unknown, just like an absent figure.
    const auto is_known = [](Figure figure) { return figure && std::isfinite(*figure); };
    LbH2HRow row{
        .you = is_known(yours) ? format(*yours) : "n/a",
        .them = is_known(theirs) ? format(*theirs) : "n/a",
        .label = label,
    };
    if (is_known(yours) && is_known(theirs)) {
        const bool ahead = better == Better::Lower ? yours < theirs : yours > theirs;
        // A tie is judged on the printed text: ratings of 4.24 and 4.21 both show "4.2", and
        // neither cell is marked as the winner.
        row.outcome = row.you == row.them ? Outcome::Tie : ahead ? Outcome::Win : Outcome::Loss;
    }
    // The outcome's number is the index, so `cell_classes` must follow the order of the enum.
    const auto [your_class, their_class] = cell_classes[static_cast<size_t>(row.outcome)];
    row.you_class = fmt::format("num-col you{}", your_class);
    row.them_class = fmt::format("num-col them{}", their_class);
    return row;
}

}  // namespace

// The pointer leads into the map's own table and lasts only as long as that table is unchanged.
// Null means that nobody was found to compare with.
const CompetitorRow* leader_of(const MapVisibilitySection& map) {
    return map.total_points == 0 || map.competitor_table.empty() ? nullptr : &map.competitor_table.front();
}

std::vector<LbH2HRow> head_to_head(const ReportSections& sections) {
    const MapVisibilitySection& map = sections.map_visibility;
    const GoogleProfileSection& profile = sections.google_profile;
    // Without a leader, a default row lets the same four comparisons run.
    const CompetitorRow leader = leader_of(map) ? *leader_of(map) : CompetitorRow{};
    const auto share = [&](std::optional<uint32_t> count) -> Figure {
        if (!count || map.total_points == 0) return std::nullopt;
        return *count * 100.0 / map.total_points;
    };
    // These two lambdas must stay without captures to convert to the function pointer that
    // `compare` takes.
    const auto as_rank = [](double rank) { return "#" + fmt1(rank); };
    const auto as_percent = [](double percent) { return fmt_int(percent) + "%"; };
    return {
        compare("Average position", map.avg_rank, leader.avg_rank, Better::Lower, as_rank),
        compare("Spots in the top 3", share(map.top3_count), share(leader.top3_count), Better::Higher,
                as_percent),
        compare("Rating", profile.rating, leader.rating, Better::Higher, fmt1),
        compare("Reviews", profile.review_count, leader.review_count, Better::Higher, fmt_count),
    };
}

std::string head_to_head_caption(std::span<const LbH2HRow> rows) {
    const auto count = [](std::span<const LbH2HRow> some, Outcome outcome) {
        return std::ranges::count(some, outcome, &LbH2HRow::outcome);
    };
    // Ties and unknown figures do not spoil a lead; one loss does.
    if (count(rows, Outcome::Win) > 0 && count(rows, Outcome::Loss) == 0)
        return "You lead your strongest competitor on these figures";
    // Asking a span for more elements than it has is undefined, hence the minimum.
    const std::span<const LbH2HRow> map_rows = rows.first(std::min(rows.size(), map_figures));
    // Going past this point means at least one loss and no win on the map. `rows.front()` and
    // `theirs.back()` below rely on that loss, as it proves both lists have an entry.
    if (count(map_rows, Outcome::Loss) == 0 || count(map_rows, Outcome::Win) > 0)
        return "You vs your strongest competitor";
    // Ahead on the map: named by what it is ahead on, and the leader only when that is everything.
    if (count(rows, Outcome::Loss) == static_cast<std::ptrdiff_t>(rows.size()))
        return "You vs the current leader";
    if (rows.front().outcome == Outcome::Loss) return "You vs the top-ranked business";
    std::vector<std::string_view> theirs;
    for (size_t index = 0; index < rows.size() && index < figure_names.size(); ++index) {
        if (rows[index].outcome == Outcome::Loss) theirs.push_back(figure_names[index]);
    }
    // The last name is taken off so that "and" can precede it. A tie on position with losses on
    // top 3 share and reviews gives "ahead on top-3 share and reviews".
    const std::string_view last = theirs.back();
    theirs.pop_back();
    return theirs.empty() ? fmt::format("You vs the business ahead on {}", last)
                          : fmt::format("You vs the business ahead on {} and {}", join(theirs, ", "), last);
}

}  // namespace korvalune
