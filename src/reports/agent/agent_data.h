#pragma once

#include "reports/agent/patches.h"
#include "reports/model/sections.h"

/// An assistant fills what the collectors left open, and never changes what they measured. Everything here
/// works on sections in memory, and a refusal leaves them as they were.
namespace korvalune {

/// How, and when, an assistant came by what it supplies.
struct Provenance {
    std::string method;
    std::string supplied_at;
};

/// Fills null fields of a section, resolves its blockers and records the provenance. Answers the fields that
/// it filled, in byte order. Repeating a measured value is no error; differing from one refuses the whole
/// payload.
Result<std::vector<std::string>> apply_patch(ReportSections& sections, WritableSection section,
                                             const Json& payload, const Provenance& provenance);

/// The words are those of a blocker's `asset_slot`.
enum class AssetSlot { Desktop, Mobile, Grid, Competitor };
Enumeration enumeration(AssetSlot);

/// Fills an empty image slot, and answers the name under which the caller must store the JPEG file.
Result<std::string> claim_asset_slot(ReportSections& sections, AssetSlot slot, const Provenance& provenance);
/// Undoes a claim whose file could not be stored.
void release_asset_slot(ReportSections& sections, AssetSlot slot);

/// Whether an assistant has supplied the blocker's image or, for one without, anything of its section.
bool provenance_covers_blocker(const CollectionBlocker& blocker, const std::vector<AgentSupplied>& supplied);

}  // namespace korvalune
