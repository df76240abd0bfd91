#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "reports/render/advisory_views.h"
#include "reports/render/category_block.h"
#include "reports/render/leave_behind_copy.h"

namespace korvalune {

struct FixCard {
    std::string title;
    std::string fix;
    std::string effect;
    std::string severity_class;
    std::optional<std::string> severity_label;
    uint32_t number = 0;

    static Record<FixCard> record();
};

/// The leave-behind's share of the view.
struct LbView {
    LbCopy copy;
    std::string you_grid_data_url;
    std::string leader_grid_data_url;
    bool has_you_grid = false;
    bool has_leader_grid = false;
    std::string fix_heading;
    std::vector<FixCard> fix_cards;
    /// Made from the failed checks, for when there is no fix plan or it is left out.
    std::vector<FixCard> fallback_fix_cards;
    std::string fallback_fix_heading;
    FirstFix fallback_first_fix;
    std::string ai_label;
    /// Every area was measured: only then does a scan without failed checks show that nothing needs
    /// attention.
    bool all_measured = false;
    /// The scan measured the map, whether or not its picture is there to show.
    bool map_measured = false;
    /// The map's ranking figures, which its sheet shows in place of a picture that is missing.
    std::vector<DetailRow> map_figures;
    /// There is a map, or a picture of one, for its sheet to show; without, the sheet is left out.
    bool has_map_sheet = false;

    static Record<LbView> record();
};

/// Whether the leave-behind of this report prints its map sheet.
bool prints_map_sheet(const RenderInput& input);

/// Everything that the two templates print, ready to show, so that they hold only conditions and loops.
/// The names that a template may use are in "view_records.cpp".
struct ReportView {
    std::string logo_data_url;
    std::string scan_date;
    std::string business_name;
    std::string keyword;
    std::string top_competitor;
    std::string methodology;
    std::string contact_name;
    std::string contact_phone;
    std::string contact_url;
    std::vector<CategoryBlock> categories;
    LbView lb;
    std::vector<uint8_t> compact;
    std::vector<FixPlanView> fix_plan;
    std::optional<std::string> coverage_note;
    std::optional<CloseView> close;
    std::optional<std::vector<std::string>> design_critique;
    std::optional<MarketView> market;
    std::optional<MoneyView> money;
    std::string fonts_css;
    std::string theme = "dark";
    std::string score_color;
    uint32_t score = 0;
    bool has_logo = false;
    bool has_top_competitor = false;
    bool scored = false;
    bool partial = false;  ///< Some categories were assessed, but not all.
    bool has_contact = false;
    bool has_contact_name = false;
    bool has_contact_phone = false;
    bool has_contact_url = false;

    static ReportView build(const RenderInput& input);

    bool is_compact(uint8_t sheet) const;
    /// The leave-behind then shows what the failed checks advise.
    void drop_fix_plan();

    static Record<ReportView> record();
};

}  // namespace korvalune
