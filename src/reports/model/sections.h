#pragma once

#include "reports/model/google_profile.h"
#include "reports/model/map_visibility.h"
#include "reports/model/website_audit.h"
#include "reports/model/website_speed.h"

namespace korvalune {

/// Why a section, or one of its images, is missing.
struct CollectionBlocker {
    std::string section;  ///< See `section_key`.
    std::string reason;   ///< One word, such as "bot_wall" or "timeout".
    std::string detail;   ///< A sentence for people.
    /// "grid", "competitor", "mobile" or "desktop"; none for the section's data.
    std::optional<std::string> asset_slot;
    std::optional<std::string> resolved_by;  ///< "agent", once an assistant has supplied what was missing.

    static Record<CollectionBlocker> record();
    bool operator==(const CollectionBlocker&) const = default;
};

/// What an assistant wrote into a section, and how it says it came by it.
struct AgentSupplied {
    std::string section;
    std::vector<std::string> fields;
    std::string method;
    std::string supplied_at;

    static Record<AgentSupplied> record();
    bool operator==(const AgentSupplied&) const = default;
};

/// How the business's grid image was drawn.
struct GridCaptureMeta {
    std::string theme;
    std::string zoom;  ///< "close" or "wide".

    static Record<GridCaptureMeta> record();
    bool operator==(const GridCaptureMeta&) const = default;
};

/// Everything that a report knows about one business; stored whole, as `to_json_text` writes it.
///
/// A section that was not collected is there in its `not_assessed` form. Throughout, an absent value means
/// that it was not collected, never that a check failed.
struct ReportSections {
    MapVisibilitySection map_visibility;
    GoogleProfileSection google_profile;
    WebsiteSpeedSection website_speed;
    ContentSeoSection content_seo;
    ConversionTrackingSection conversion_tracking;
    TrustSecuritySection trust_security;
    AiReadinessSection ai_readiness;
    std::vector<CollectionBlocker> blockers;
    std::vector<AgentSupplied> agent_supplied;
    std::optional<GridCaptureMeta> grid_capture;

    static Record<ReportSections> record();
    bool operator==(const ReportSections&) const = default;
};

}  // namespace korvalune
