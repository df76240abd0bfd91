/*
 * Writes scan results as CSV text, one line for each point in the order given. The listings of a
 * point share one cell, which is defused first and escaped second: the quotes added by escaping
 * would hide a leading "=" from the check.
 */
#include "exports/scan_csv.h"

#include "base/numbers.h"
#include "base/text.h"
#include "ranking/grid.h"

namespace korvalune {
namespace {

// A field with a comma, quote or line break is quoted and its quotes doubled: Joe "Ace" Bar
// becomes "Joe ""Ace"" Bar".
std::string escape_csv_field(const std::string& text) {
    if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
    return '"' + replace_all(text, "\"", "\"\"") + '"';
}

/// Strangers name these businesses, and a spreadsheet would run a cell that starts like a formula.
std::string defuse_formula(const std::string& cell) {
    // Leading blanks are skipped for the check but kept in the cell.
    return trim_start(cell).find_first_of("=+-@") == 0 ? "'" + cell : cell;
}

std::string listings_cell(const std::vector<BusinessResult>& listings) {
    std::vector<std::string> entries;
    for (const BusinessResult& listing : listings) {
        entries.push_back(listing.name);
        if (listing.rating) entries.back() += fmt::format(" ({})", format_float(*listing.rating));
    }
    return defuse_formula(join(entries, "; "));
}

}  // namespace

std::string scan_csv(const Project& project, const std::vector<ScanResult>& results) {
    std::string csv = "latitude,longitude,rank,found,distance_meters,top_results,scanned_at\n";
    for (const ScanResult& point : results) {
        csv += fmt::format(
            "{},{},{},{},{:.2f},{},{}\n", format_float(point.latitude), format_float(point.longitude),
            point.rank ? std::to_string(*point.rank) : "", point.found, meters_from_center(project, point),
            escape_csv_field(listings_cell(point.top_results)), escape_csv_field(point.scanned_at));
    }
    return csv;
}

}  // namespace korvalune
