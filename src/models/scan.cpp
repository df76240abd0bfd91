/*
 * Describes scans, the businesses listed at a point and the result of a point as records with
 * fixed keys. A point's record nests its listings through `top_results`, so reading a full result
 * also goes through the record of `BusinessResult`. The point's record is a template, defined here
 * and instantiated at the end for the two kinds of listing in use.
 */
#include "models/scan.h"

namespace korvalune {

// The texts keep the enumerators' order. A status added to both lists counts as final unless
// `is_final` is changed too, since that function names just the two that are not.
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
    // `also_from_bare_text` gives back the record to use; returning `fields` itself would leave
    // out the bare text form.
    return fields.also_from_bare_text();
}

// Both kinds of listing share the name "ScanResult" and the same keys, which lets one stand for
// the other in written form. `top_results` is the one member whose type depends on `Listing`.
template <class Listing>
Record<BasicScanResult<Listing>> BasicScanResult<Listing>::record() {
    return {"ScanResult",
            {
                field("id", &BasicScanResult::id),
                field("scan_id", &BasicScanResult::scan_id),
                field("latitude", &BasicScanResult::latitude),
                field("longitude", &BasicScanResult::longitude),
                field("rank", &BasicScanResult::rank),
                field("found", &BasicScanResult::found),
                field("top_results", &BasicScanResult::top_results),
                field("error", &BasicScanResult::error),
                field("scanned_at", &BasicScanResult::scanned_at),
                field("is_center", &BasicScanResult::is_center),
            }};
}

// The body of `record` is visible in this source file alone, so a further type of listing needs
// its own line here, or its users fail to link.
template struct BasicScanResult<BusinessResult>;
template struct BasicScanResult<WrittenJson>;

}  // namespace korvalune
