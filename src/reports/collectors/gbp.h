#pragma once

#include "browser/page.h"
#include "platform/clock.h"
#include "reports/collectors/collector_error.h"
#include "reports/model/google_profile.h"

namespace korvalune {

/// The address of a business's place page. `maps_url` is `ServiceUrls::maps`.
std::string canonical_panel_url(std::string_view maps_url, std::string_view place_id);

/// Reads a business's profile from its place page, past a consent wall, and leaves the page open. Every
/// error is of the kind Browser. The pauses that let the page settle go through `clock`.
Collected<GoogleProfileSection> collect_gbp(Page& page, const std::string& url,
                                            const std::string& collected_at, Clock& clock,
                                            std::chrono::seconds panel_limit = std::chrono::seconds(20));

}  // namespace korvalune
