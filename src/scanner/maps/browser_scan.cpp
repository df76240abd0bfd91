#include "scanner/maps/browser_scan.h"

namespace korvalune {

Result<> run_browser_scan(const BrowserScan&, Clock&, const PointCallback&, const std::stop_token&) {
    return fail("This build cannot search in the browser");
}

}  // namespace korvalune
