#pragma once

#include "browser/page.h"
#include "scanner/maps/browser_scan.h"

namespace korvalune {

struct SearchError {
    enum class Kind { Blocked, BrowserLost, Other };

    Kind kind;
    std::string message;
};

using SearchResult = Result<MapListings, SearchError>;

/// Runs the scan's search as if the searcher stood at `point`: declines the consent page and scrolls until
/// the list is complete. A page that is blocked or not understood is an error, never an empty list.
SearchResult search_maps(Page& page, const BrowserScan& scan, const GridPoint& point);

/// When KORVALUNE_DUMP_HTML is set, writes the page as it is into the folder that the variable names, or, if
/// that is no absolute path, into "korvalune-pages" in the temporary folder.
void dump_page_if_asked(Page& page, size_t point_index);

}  // namespace korvalune
