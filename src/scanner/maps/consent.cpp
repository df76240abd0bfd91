/*
 * Runs the embedded script in the page and passes on its answer.
 */
#include "scanner/maps/consent.h"

#include "embedded/map_scripts.h"

namespace korvalune {

BrowserResult<Json> decline_consent(Page& page) {
    return page.evaluate(map_scripts().at("decline_consent.js"));
}

}  // namespace korvalune
