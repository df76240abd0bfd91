#pragma once

#include "models/scan.h"

namespace korvalune {

/// Every listing of a place in a scan, in the order of the results and, within each, of its list.
inline std::vector<BusinessResult> listings_of(const std::vector<ScanResult>& results,
                                               std::string_view place_id) {
    std::vector<BusinessResult> listings;
    for (const ScanResult& result : results) {
        for (const BusinessResult& listing : result.top_results) {
            if (listing.place_id == place_id) listings.push_back(listing);
        }
    }
    return listings;
}

}  // namespace korvalune
