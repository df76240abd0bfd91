/*
 * Describes four report types to the record layer, each as a name and a list of named fields tied
 * to their members. ReportSections gathers the seven judged sections along with notes on how the
 * report was collected. The other three records are plain lists without further settings.
 */
#include "reports/model/sections.h"

namespace korvalune {

Record<CollectionBlocker> CollectionBlocker::record() {
    return {"CollectionBlocker",
            {
                field("section", &CollectionBlocker::section),
                field("reason", &CollectionBlocker::reason),
                field("detail", &CollectionBlocker::detail),
                field("asset_slot", &CollectionBlocker::asset_slot),
                field("resolved_by", &CollectionBlocker::resolved_by),
            }};
}

Record<AgentSupplied> AgentSupplied::record() {
    return {"AgentSupplied",
            {
                field("section", &AgentSupplied::section),
                field("fields", &AgentSupplied::fields),
                field("method", &AgentSupplied::method),
                field("supplied_at", &AgentSupplied::supplied_at),
            }};
}

Record<GridCaptureMeta> GridCaptureMeta::record() {
    return {"GridCaptureMeta",
            {
                field("theme", &GridCaptureMeta::theme),
                field("zoom", &GridCaptureMeta::zoom),
            }};
}

Record<ReportSections> ReportSections::record() {
    return {"ReportSections",
            {
                field("map_visibility", &ReportSections::map_visibility),
                field("google_profile", &ReportSections::google_profile),
                field("website_speed", &ReportSections::website_speed),
                field("content_seo", &ReportSections::content_seo),
                field("conversion_tracking", &ReportSections::conversion_tracking),
                field("trust_security", &ReportSections::trust_security),
                field("ai_readiness", &ReportSections::ai_readiness),
                field("blockers", &ReportSections::blockers).defaulted(),
                field("agent_supplied", &ReportSections::agent_supplied).defaulted(),
                field("grid_capture", &ReportSections::grid_capture).defaulted(),
            }};
}

}  // namespace korvalune
