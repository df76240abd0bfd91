/*
 * Sets two complete reports on one business side by side. Each stored report is first reduced to a
 * snapshot of its key numbers; the snapshots are then paired, measure by measure, into rows of
 * formatted text with a verdict. The reports are put in order of age before that, since every row
 * takes its first value as the older one. A number that a report lacks stays empty all the way
 * through, and is never shown as zero.
 */
#include "reports/pipeline/comparison.h"

#include <cmath>
#include <limits>

#include "ranking/competitors.h"
#include "reports/pipeline/stored.h"
#include "reports/render/formatting.h"

namespace korvalune {
namespace {

enum class Better { Higher, Lower };

std::string out_of_100(double score) {
    return fmt_int(score) + "/100";
}

// Whole shares are shown without a decimal: 50.0 differs from its truncated value by 0 and goes to
// fmt_int, while 62.5 differs by 0.5 and goes to fmt1.
std::string percentage(double share) {
    const bool is_whole = std::abs(share - std::trunc(share)) < std::numeric_limits<double>::epsilon();
    return (is_whole ? fmt_int(share) : fmt1(share)) + "%";
}

// Formats each side that exists and judges the change on the raw numbers, not on the text. Two
// values may therefore read the same once rounded and still count as better. With Better::Lower, a
// rank going from 8.2 to 5.1 gives true, since 5.1 < 8.2.
ComparisonRow compare(const char* label, std::optional<double> before, std::optional<double> after,
                      std::string (*format)(double), Better better = Better::Higher) {
    ComparisonRow row{label};
    if (before) row.before = format(*before);
    if (after) row.after = format(*after);
    if (before && after) row.better = better == Better::Higher ? *after > *before : *after < *before;
    return row;
}

Result<ComparisonSnapshot> comparison_snapshot(Database& db, const ReportRecord& report) {
    const ReportSections sections = TRY(sections_of(report));
    const MapVisibilitySection& map = sections.map_visibility;
    // The keyword falls back to that of the scan, and then to that of a default Scan when the scan
    // is gone or cannot be read. Neither case stops the comparison.
    ComparisonSnapshot snapshot{
        .report_id = report.id,
        .created_at = report.created_at,
        .scan_keyword = report.scan_keyword.value_or(
            db.get_scan(report.scan_id).value_or(std::nullopt).value_or(Scan()).keyword),
        .avg_rank = map.avg_rank,
        .rating = sections.google_profile.rating,
        .review_count = sections.google_profile.review_count,
        .grid_asset = map.grid_asset,
    };
    // A report without a score leaves the overall score empty, but a stored score that cannot be
    // read fails the whole comparison.
    if (report.score_json) snapshot.overall_score = TRY(score_of(report)).overall;
    // A map none of whose points was searched has no shares, not shares of nought.
    if (map.total_points > 0) {
        snapshot.top3_pct = map.top3_pct;
        snapshot.found_pct = presence_percent(map.found_points, map.total_points);
    }
    return snapshot;
}

}  // namespace

Record<ComparisonSnapshot> ComparisonSnapshot::record() {
    return {"ComparisonSnapshot",
            {
                field("report_id", &ComparisonSnapshot::report_id),
                field("created_at", &ComparisonSnapshot::created_at),
                field("scan_keyword", &ComparisonSnapshot::scan_keyword),
                field("overall_score", &ComparisonSnapshot::overall_score),
                field("top3_pct", &ComparisonSnapshot::top3_pct),
                field("avg_rank", &ComparisonSnapshot::avg_rank),
                field("found_pct", &ComparisonSnapshot::found_pct),
                field("rating", &ComparisonSnapshot::rating),
                field("review_count", &ComparisonSnapshot::review_count),
                field("grid_asset", &ComparisonSnapshot::grid_asset),
            }};
}

Record<ComparisonRow> ComparisonRow::record() {
    return {"ComparisonRow",
            {
                field("label", &ComparisonRow::label),
                field("before", &ComparisonRow::before),
                field("after", &ComparisonRow::after),
                field("better", &ComparisonRow::better),
            }};
}

Record<ReportComparison> ReportComparison::record() {
    return {"ReportComparison",
            {
                field("business_name", &ReportComparison::business_name),
                field("before", &ReportComparison::before),
                field("after", &ReportComparison::after),
                field("rows", &ReportComparison::rows),
            }};
}

Result<ReportComparison> get_report_comparison_impl(Database& db, const std::string& id,
                                                    const std::string& other_id) {
    ReportRecord earlier = TRY(load_complete_report(db, id, "comparing", "nothing to compare"));
    ReportRecord later = TRY(load_complete_report(db, other_id, "comparing", "nothing to compare"));
    // Both checks come before any section is read, so a mismatched pair is refused for that reason
    // and not for a fault in its stored data.
    if (earlier.place_id != later.place_id) return fail("These reports cover different businesses");
    if (earlier.kind != later.kind) {
        return fail("These reports are different kinds ({} vs {}); compare reports of one kind",
                    word_of(earlier.kind), word_of(later.kind));
    }
    // Reports with equal times keep the order in which they were given. The same id given twice
    // also passes: every row then shows equal values, and its verdict is false wherever there is a
    // value.
    if (later.created_at < earlier.created_at) std::swap(earlier, later);

    const ComparisonSnapshot before = TRY(comparison_snapshot(db, earlier));
    const ComparisonSnapshot after = TRY(comparison_snapshot(db, later));
    // The score and the review count are whole numbers, widened to double here so that one
    // function can serve all rows. Rank is the only measure for which a smaller number is the
    // gain.
    const std::vector<ComparisonRow> rows = {
        compare("Overall score", before.overall_score, after.overall_score, out_of_100),
        compare("Top 3 map presence", before.top3_pct, after.top3_pct, percentage),
        compare("Average map rank", before.avg_rank, after.avg_rank, fmt1, Better::Lower),
        compare("Grid coverage", before.found_pct, after.found_pct, percentage),
        compare("Rating", before.rating, after.rating, fmt1),
        compare("Reviews", before.review_count, after.review_count, fmt_count),
    };
    // The name comes from the newer report, so a business renamed between the two appears under
    // its later name.
    return ReportComparison{later.business_name, before, after, rows};
}

}  // namespace korvalune
