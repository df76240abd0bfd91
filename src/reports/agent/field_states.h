#pragma once

#include "reports/agent/patches.h"
#include "reports/model/sections.h"

/// What an assistant is shown of a report's fields, so that it knows what is left to fill.
namespace korvalune {

/// For the JSON form of one section: each data field as "collected", "absent" (looked for and found missing)
/// or "not_collected".
Json field_states(const Json& section);

/// The writable fields of a section that are still null, in their declared order.
std::vector<std::string> open_fields(const ReportSections& sections, WritableSection section);

/// For each writable section: {section, fields, open_fields, hint}.
Json editable(const ReportSections& sections);

}  // namespace korvalune
