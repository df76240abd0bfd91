#include "reports/collectors/grid.h"

#include <algorithm>
#include <set>
#include <span>
#include <unordered_map>

#include "base/text.h"
#include "ranking/competitors.h"

namespace korvalune {
namespace {

constexpr size_t competitor_rows = 5;
constexpr size_t businesses_in_refusal = 10;

struct Sighting {
    AvailableBusiness business;
    std::set<const ScanResult*> points;
};

/// In the order in which they were first listed.
std::vector<Sighting> sightings_in(const std::vector<ScanResult>& results) {
    std::vector<Sighting> sightings;
    std::unordered_map<std::string_view, size_t> index_of;
    for (const ScanResult& result : results) {
        const std::span listings = result.top_results;
        for (const BusinessResult& listing : listings.first(std::min<size_t>(listings.size(), max_rank))) {
            if (!listing.place_id) continue;
            const auto [entry, is_new] = index_of.emplace(*listing.place_id, sightings.size());
            if (is_new) sightings.push_back({{listing.name, *listing.place_id, listing.rating}});
            sightings[entry->second].points.insert(&result);
        }
    }
    return sightings;
}

std::string not_observed(std::string_view place_id, const std::vector<Sighting>& sightings) {
    const std::string opening =
        fmt::format("Business with place id '{}' was not observed in this scan", place_id);
    if (sightings.empty()) return opening + " (this scan captured no place ids at all)";

    std::vector<std::string> entries;
    for (const Sighting& sighting : sightings) {
        if (entries.size() == businesses_in_refusal) break;
        entries.push_back(fmt::format("{} ({})", sighting.business.name, sighting.business.place_id));
    }
    return fmt::format("{}. Observed businesses include: {}", opening, join(entries, ", "));
}

uint32_t top3_count(const CompetitorSummary& business) {
    const auto is_top3 = [](const CompetitorPointRank& point) { return point.rank <= 3; };
    return static_cast<uint32_t>(std::ranges::count_if(business.point_ranks, is_top3));
}

/// The smaller, the stronger. Among otherwise equal rows, one without a review count comes first.
auto strength_order(const CompetitorRow& row) {
    return std::tuple(-int64_t{*row.top3_count}, !row.avg_rank, row.avg_rank, -row.presence_pct,
                      row.review_count.has_value(), -row.review_count.value_or(0),
                      std::string_view(row.name));
}

std::vector<CompetitorRow> competitor_table(const ScanCompetitors& statistics, std::string_view place_id,
                                            const std::vector<Sighting>& sightings) {
    std::vector<CompetitorRow> rows;
    for (const CompetitorSummary& other : statistics.competitors) {
        if (other.key == place_id) continue;
        rows.push_back({other.key, other.name, other.avg_rating, other.avg_review_count, other.category,
                        other.presence_pct, other.avg_rank, top3_count(other)});
    }
    std::ranges::stable_sort(rows, {}, strength_order);
    rows.resize(std::min(rows.size(), competitor_rows));

    // The key of a business that was never listed with a place id is its name.
    for (CompetitorRow& row : rows) {
        const auto is_it = [&](const Sighting& sighting) {
            return sighting.business.place_id == row.place_id;
        };
        if (std::ranges::none_of(sightings, is_it)) row.place_id.reset();
    }
    return rows;
}

}  // namespace

Result<MapVisibilitySection> build_map_visibility(const Scan& scan, const std::vector<ScanResult>& results,
                                                  std::string_view place_id, std::string_view keyword,
                                                  std::string collected_at) {
    const ScanCompetitors statistics = aggregate_scan_competitors(scan.id, results, "");
    // Such a scan says nothing of any business, nor whether it listed this one: its map has no figures.
    if (statistics.total_points == 0 && !results.empty()) {
        return MapVisibilitySection{.point_ranks = GridRanks(results.size()),
                                    .collected_at = std::move(collected_at),
                                    .source = fmt::format("grid scan for '{}'", keyword)};
    }
    const std::vector<Sighting> sightings = sightings_in(results);
    const auto target = std::ranges::find(statistics.competitors, place_id, &CompetitorSummary::key);
    if (target == statistics.competitors.end()) return fail(not_observed(place_id, sightings));

    GridRanks point_ranks(results.size());
    for (const auto [point_index, rank] : target->point_ranks) {
        point_ranks[static_cast<size_t>(point_index)] = rank;
    }
    // A point that was not searched is in `point_ranks`, without a rank, and in none of the counts.
    const auto searched = static_cast<uint32_t>(statistics.total_points);
    return MapVisibilitySection{
        .found_points = static_cast<uint32_t>(target->presence_count),
        .total_points = searched,
        .top3_count = top3_count(*target),
        .top3_pct = presence_percent(top3_count(*target), searched),
        .avg_rank = target->avg_rank,
        .best_rank = target->best_rank,
        .worst_rank = target->worst_rank,
        .point_ranks = std::move(point_ranks),
        .competitor_table = competitor_table(statistics, place_id, sightings),
        .collected_at = std::move(collected_at),
        .source = fmt::format("grid scan for '{}'", keyword),
    };
}

std::vector<AvailableBusiness> observed_businesses(const std::vector<ScanResult>& results) {
    std::vector<Sighting> sightings = sightings_in(results);
    std::ranges::stable_sort(sightings, std::greater(), [](const Sighting& sighting) {
        return std::pair(sighting.points.size(), sighting.business.rating);
    });
    std::vector<AvailableBusiness> businesses;
    std::ranges::transform(sightings, std::back_inserter(businesses), &Sighting::business);
    return businesses;
}

}  // namespace korvalune
