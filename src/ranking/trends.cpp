/*
 * Follows the leading businesses of the last scan through all the given scans, as average rank and
 * share of points. The last scan is aggregated first, which fixes the businesses and their order;
 * each scan then adds one entry to every history. The aggregation and the identities share one
 * `NameKeys`, so a listing name that recurs across scans is looked up, not normalised again.
 */
#include "ranking/trends.h"

#include <algorithm>

#include "base/mean.h"
#include "ranking/competitors.h"
#include "ranking/identity.h"
#include "ranking/names.h"

namespace korvalune {
namespace {

CompetitorTrendPoint trend_point(const CompetitorTrend& competitor, const ScanWithResults& past,
                                 const ScanIdentities& identities) {
    // An older scan may have listed by name alone a business whose place id the newest one knows.
    const std::string wanted = name_key(competitor.name);
    // The name decides only where this scan ties it to no place id. An old listing "Acme" without
    // an id then matches a competitor now keyed by its id, but not where the scan knows "Acme"
    // under another id, which may be a different business.
    const bool goes_by_name = !identities.knows_place_named(wanted);
    const auto is_competitor = [&](uint32_t place) {
        return identities.identity_key(place) == competitor.key ||
               (goes_by_name && identities.name_key_of(place) == wanted);
    };

    Mean rank;
    for (const std::vector<uint32_t>& point : past.results.points) {
        const auto places = counted_places(point);
        const auto found = std::ranges::find_if(places, is_competitor);
        // Only the first match at a point counts, so the count of ranks is also the number of
        // points where the business appears. Absence lowers the presence and leaves the average
        // rank alone.
        if (found != places.end()) rank.add(found - places.begin() + 1);
    }
    return {past.scan.id, scan_time(past.scan), past.scan.keyword, rank.value(),
            presence_percent(rank.count(), searched_points(past.results))};
}

}  // namespace

std::string scan_time(const Scan& scan) {
    return scan.completed_at.value_or(scan.started_at.value_or(""));
}

std::vector<CompetitorTrend> competitor_trends(const std::vector<ScanWithResults>& scans,
                                               std::string_view target_name, size_t count) {
    NameKeys name_keys;
    // `back()` needs at least one scan; on an empty list it is undefined.
    const ScanCompetitors newest =
        aggregate_scan_competitors(scans.back().scan.id, scans.back().results, target_name, name_keys);
    std::vector<CompetitorTrend> trends;
    for (const CompetitorSummary& leader : newest.competitors) {
        if (trends.size() == count) break;
        trends.push_back({leader.key, leader.name, leader.is_target, {}});
    }
    for (const ScanWithResults& past : scans) {
        // Identities hold for one scan only, so they are built per scan and shared by all trends.
        // The last scan passes through here too and gets its own entry.
        const ScanIdentities identities(past.results, name_keys);
        for (CompetitorTrend& trend : trends) {
            trend.history.push_back(trend_point(trend, past, identities));
        }
    }
    return trends;
}

Record<CompetitorTrendPoint> CompetitorTrendPoint::record() {
    return {"CompetitorTrendPoint",
            {
                field("scan_id", &CompetitorTrendPoint::scan_id),
                field("completed_at", &CompetitorTrendPoint::completed_at),
                field("keyword", &CompetitorTrendPoint::keyword),
                field("avg_rank", &CompetitorTrendPoint::avg_rank),
                field("presence_pct", &CompetitorTrendPoint::presence_pct),
            }};
}

Record<CompetitorTrend> CompetitorTrend::record() {
    return {"CompetitorTrend",
            {
                field("key", &CompetitorTrend::key),
                field("name", &CompetitorTrend::name),
                field("is_target", &CompetitorTrend::is_target),
                field("history", &CompetitorTrend::history),
            }};
}

}  // namespace korvalune
