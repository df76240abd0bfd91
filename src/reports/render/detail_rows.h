#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "reports/model/score.h"
#include "reports/model/sections.h"

namespace korvalune {

/// The class of a value that was not measured.
inline constexpr char unmeasured_class[] = "v-na";

/// One measurement in a category's table.
struct DetailRow {
    std::string label;
    std::string value;
    /// "v-ok", "v-warn", "v-bad" or "v-na"; empty for plain information.
    std::string css_class;

    bool operator==(const DetailRow&) const = default;
    static Record<DetailRow> record();
};

/// Values are graded as measured, not as rounded for display.
std::vector<DetailRow> detail_rows(ReportCategory category, const ReportSections& sections);

}  // namespace korvalune
