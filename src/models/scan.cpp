#include "models/scan.h"

namespace korvalune {

Enumeration enumeration(ScanStatus) {
    return {"ScanStatus", {"pending", "running", "completed", "cancelled", "failed"}};
}

Enumeration enumeration(ScanOrigin) {
    return {"ScanOrigin", {"gui", "schedule", "mcp"}};
}

Record<Scan> Scan::record() {
    return {"Scan",
            {
                field("id", &Scan::id),
                field("project_id", &Scan::project_id),
                field("keyword", &Scan::keyword),
                field("status", &Scan::status),
                field("total_points", &Scan::total_points),
                field("completed_points", &Scan::completed_points),
                field("grid_spacing_meters", &Scan::grid_spacing_meters),
                field("started_at", &Scan::started_at),
                field("completed_at", &Scan::completed_at),
            }};
}

Record<BusinessResult> BusinessResult::record() {
    const Record<BusinessResult> fields = {"BusinessResult",
                                           {
                                               field("name", &BusinessResult::name),
                                               field("rating", &BusinessResult::rating),
                                               field("review_count", &BusinessResult::review_count),
                                               field("place_id", &BusinessResult::place_id),
                                               field("place_url", &BusinessResult::place_url),
                                               field("domain", &BusinessResult::domain),
                                               field("address", &BusinessResult::address),
                                               field("latitude", &BusinessResult::latitude),
                                               field("longitude", &BusinessResult::longitude),
                                               field("category", &BusinessResult::category),
                                           }};
    return fields.also_from_bare_text();
}

Record<ScanResult> ScanResult::record() {
    return {"ScanResult",
            {
                field("id", &ScanResult::id),
                field("scan_id", &ScanResult::scan_id),
                field("latitude", &ScanResult::latitude),
                field("longitude", &ScanResult::longitude),
                field("rank", &ScanResult::rank),
                field("found", &ScanResult::found),
                field("top_results", &ScanResult::top_results),
                field("error", &ScanResult::error),
                field("scanned_at", &ScanResult::scanned_at),
                field("is_center", &ScanResult::is_center),
            }};
}

}  // namespace korvalune
