#pragma once

#include <optional>
#include <string>
#include <vector>

#include "reports/model/extras.h"
#include "reports/model/finding.h"
#include "reports/model/score.h"
#include "reports/model/sections.h"

namespace korvalune {

struct ReportMeta {
    std::optional<double> grid_spacing_meters;
    std::string business_name;
    std::string keyword;  ///< Kept with the report; empty only on an older one whose scan is gone.
    std::string place_id;
    std::string report_date;  ///< RFC 3339.
    std::optional<std::string> top_competitor;
    std::optional<std::string> location;  ///< The business's town or area.
};

/// The bytes of PNG or JPEG files.
struct AssetBytes {
    std::optional<std::string> grid;
    std::optional<std::string> competitor_grid;
    std::optional<std::string> desktop_screenshot;
    std::optional<std::string> mobile_screenshot;
};

/// Everything that rendering reads about one report: it touches neither the store nor the report's files.
struct RenderInput {
    ReportMeta meta;
    ReportSections sections;
    ReportExtras extras;
    ReportScore score;
    std::vector<Finding> findings;
    std::optional<std::string> white_label_logo;  ///< A data URL.
    std::optional<std::string> contact_name;
    std::optional<std::string> contact_phone;
    std::optional<std::string> contact_url;
    bool imperial = false;  ///< Distances in miles and feet, else in metres and kilometres.
    AssetBytes assets;
};

}  // namespace korvalune
