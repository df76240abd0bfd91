#pragma once

#include "browser/page.h"
#include "platform/clock.h"
#include "reports/collectors/collector_error.h"
#include "reports/model/google_profile.h"

namespace korvalune {

/// The address of a business's place page. `maps_url` is `ServiceUrls::maps`.
std::string canonical_panel_url(std::string_view maps_url, std::string_view place_id);

/// What a place page showed: a profile, and the business that it is of. A page opened by a place id can show
/// another business than that id's, such as another branch of the same chain.
struct PlacePanel {
    GoogleProfileSection profile;
    std::string name;                     ///< As the panel's heading shows it.
    std::optional<std::string> place_id;  ///< As the address that the page ends at carries it, if it does.
};

/// The business that a report is for.
struct ProfileSubject {
    std::string place_id;
    std::string name;
};

/// Reads a business's profile from its place page, past a consent wall, and leaves the page open. Every
/// error is of the kind Browser. The pauses that let the page settle go through `clock`.
Collected<PlacePanel> collect_gbp(Page& page, const std::string& url, const std::string& collected_at,
                                  Clock& clock, std::chrono::seconds panel_limit = std::chrono::seconds(20));

/// Why the panel is not of the business that is wanted, naming both; none when it is of that one. The place
/// id decides where the page carries one, else the names do, normalised as a scan normalises them: the one
/// must be the other, or begin it.
std::optional<std::string> other_business(const PlacePanel& panel, const ProfileSubject& wanted);

}  // namespace korvalune
