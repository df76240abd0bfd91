#pragma once

#include <string>

#include "reports/model/score.h"
#include "reports/model/sections.h"

namespace korvalune {

/// Tells the reader why a category's data is missing or was supplied by hand. Empty when all went as usual.
std::string blocker_note(ReportCategory category, const ReportSections& sections, bool scored);

}  // namespace korvalune
