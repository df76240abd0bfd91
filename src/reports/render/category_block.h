#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "reports/render/detail_rows.h"
#include "reports/render/render_input.h"

namespace korvalune {

struct FindingView {
    std::string title;
    std::string evidence;
    std::string fix;
    std::string status_class;
    std::string status_label;
    std::string severity_class;
    std::optional<std::string> severity_label;  ///< None for a pass.
    bool show_evidence = false;
    bool show_fix = false;

    /// For a finding that was assessed.
    static FindingView of(const Finding& finding);
    static Record<FindingView> record();
};

struct CompetitorView {
    std::string name;
    std::string rating;
    std::string reviews;
    std::string presence;
    std::string top3;
    std::string avg_rank;

    static Record<CompetitorView> record();
};

struct ReviewView {
    std::string author;
    std::string text;
    std::optional<std::string> stars;
    bool owner_replied = false;

    static Record<ReviewView> record();
};

/// One category of the full report. One that has no score shows neither findings nor details.
struct CategoryBlock {
    std::string id;
    std::string title;
    uint32_t weight = 0;
    bool scored = false;
    std::string score_text;
    uint32_t score = 0;  ///< The length of its bar: at most 100.
    std::string color;
    std::vector<FindingView> findings;
    std::vector<DetailRow> details;
    std::string note;  ///< How many checks were not reviewed.
    std::string blocker_note;

    // Map visibility only.
    std::string grid_data_url;
    bool has_grid = false;
    std::vector<CompetitorView> competitors;

    // The profile only.
    std::vector<ReviewView> reviews;

    // Website speed only.
    std::string desktop_data_url;
    std::string mobile_data_url;
    bool has_desktop = false;
    bool has_mobile = false;
    bool has_screenshots = false;
    bool precedes_design_critique = false;

    static Record<CategoryBlock> record();
};

/// All seven, in category order. A category that the stored score lacks is shown as not scored.
std::vector<CategoryBlock> category_blocks(const RenderInput& input);

/// The CSS colour of a score's band, given the gravest failure among the findings it stands for.
std::string color_of_score(std::optional<uint32_t> score, std::optional<FindingSeverity> gravest);

}  // namespace korvalune
