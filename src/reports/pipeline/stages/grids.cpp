/*
 * Asks the asset broker for pictures of the rank grid, first for the business and then for the
 * leading competitor, and leaves them in the collection. The requests are made from ranks found
 * earlier, so the map visibility section and the scan results must be filled in before
 * `capture_grids` runs. A picture that cannot be had becomes a blocker on that section, and the
 * run goes on.
 */
#include <algorithm>

#include "base/text.h"
#include "reports/pipeline/collection.h"

namespace korvalune {
namespace {

ReportCaptureRequest own_capture(const Collection& collection) {
    ReportCaptureRequest request{.place_id = collection.job.place_id,
                                 .business_name = collection.business_name()};
    const GridRanks& ranks = collection.sections.map_visibility.point_ranks;
    // Points without a rank are left out, so each rank carries its index: ranks {3, none, 7}
    // become {0, 3} and {2, 7}.
    for (size_t index = 0; index < ranks.size(); ++index) {
        if (ranks[index]) request.point_ranks.push_back({static_cast<int32_t>(index), *ranks[index]});
    }
    return request;
}

std::optional<ReportCaptureRequest> top_competitor_capture(const Collection& collection) {
    const auto& table = collection.sections.map_visibility.competitor_table;
    if (table.empty() || !table.front().place_id) return std::nullopt;
    const CompetitorRow& leader = table.front();

    // The table row only tells who leads; the ranks at each point are worked out here from the
    // scan results and matched by place id.
    const auto competitors =
        aggregate_scan_competitors(collection.job.scan_id, collection.results, "").competitors;
    const auto summary = std::ranges::find(competitors, *leader.place_id, &CompetitorSummary::key);
    if (summary == competitors.end()) return std::nullopt;
    return ReportCaptureRequest{
        .place_id = leader.place_id, .point_ranks = summary->point_ranks, .business_name = leader.name};
}

/// A picture fit for the report, or else a blocker.
std::optional<CapturedGrid> capture(Collection& collection, ReportCaptureRequest request,
                                    std::string_view whose, const char* slot) {
    request.report_id = collection.job.report_id;
    request.scan_id = collection.job.scan_id;
    const ReportJobContext& context = collection.context;
    auto picture = context.asset_broker.request_capture(
        std::move(request), deadline_in(context.capture_timeout), collection.quitting);
    // A picture without map tiles is dropped like a missing one, but the blocker gives it a reason
    // of its own.
    if (picture && picture->has_basemap()) return picture;

    const auto block = [&](const char* reason, std::string_view what_happened) {
        collection.add_blocker(ReportCategory::MapVisibility, reason,
                               fmt::format("The {} grid image {}.", whose, what_happened), slot);
    };
    if (picture) {
        block("basemap_missing", "rendered without map tiles, so it was not saved");
    } else {
        block("grid_capture_failed", "could not be captured (the Korvalune window did not answer in time)");
    }
    return std::nullopt;
}

}  // namespace

void capture_grids(Collection& collection) {
    // A failure here does not stop the competitor's capture, which gets a fresh deadline.
    collection.grid = capture(collection, own_capture(collection), "business's", "grid");
    if (const auto request = top_competitor_capture(collection)) {
        collection.emit_stage("grid", "capturing competitor grid");
        collection.competitor_grid = capture(collection, *request, "top competitor's", "competitor");
    }
}

}  // namespace korvalune
