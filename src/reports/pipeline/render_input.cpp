/*
 * Builds the input of one rendering from the database and the stored pictures. The parsed sections
 * come first, as the header data, the picture names and the findings are all read from them. A
 * failure to read the sections, the score, the settings or the extras ends the build with that
 * error, while a missing scan, project or picture only leaves a default or a gap.
 */
#include "reports/pipeline/render_input.h"

#include "reports/agent/edits.h"
#include "reports/model/address.h"
#include "reports/model/scoring.h"
#include "reports/pipeline/assets.h"
#include "reports/pipeline/images.h"
#include "reports/pipeline/stored.h"

namespace korvalune {
namespace {

/// The town of "street, town, region", or an address's only part.
std::optional<std::string> location_of(std::string_view address) {
    const std::vector<std::string_view> parts = address_parts(address);
    // Must come before the index: with no parts, `size() - 1` would wrap around and element 1 of
    // an empty vector would be read. Three parts give min(1, 2) = 1, the town; a single part gives
    // min(1, 0) = 0.
    if (parts.empty()) return std::nullopt;
    return std::string(parts[std::min<size_t>(1, parts.size() - 1)]);
}

ReportMeta meta_of(Database& db, const ReportRecord& report, const ReportSections& sections) {
    // The first `value_or` absorbs a failed read, the second a row that is gone. Either way a
    // default object stands in, and the report's own copies of the values still win below.
    const Scan scan = db.get_scan(report.scan_id).value_or(std::nullopt).value_or(Scan());
    const Project project = db.get_project(report.project_id).value_or(std::nullopt).value_or(Project());
    return {
        .grid_spacing_meters =
            report.grid_spacing_meters ? report.grid_spacing_meters : scan.grid_spacing_meters,
        .business_name = report.business_name,
        .keyword = report.scan_keyword.value_or(scan.keyword),
        .place_id = report.place_id,
        .report_date = report.scan_completed_at.value_or(scan.completed_at.value_or(report.created_at)),
        .top_competitor = top_competitor_name(sections),
        .location = location_of(project.address.value_or("")),
    };
}

AssetBytes read_assets(const fs::path& data_dir, const std::string& report_id,
                       const ReportSections& sections) {
    const auto read = [&](const std::optional<std::string>& name) -> std::optional<std::string> {
        const Result<fs::path> path = asset_path(data_dir, report_id, name.value_or(""));
        return path ? if_present(read_file(*path)) : std::nullopt;
    };
    // Screenshots skip this step and go in as stored. A grid that cannot be shrunk comes back
    // unchanged, so one that was read is not lost here.
    const auto read_inline_grid_asset = [&](const std::optional<std::string>& name) {
        std::optional<std::string> bytes = read(name);
        if (bytes) bytes = downscale_png_for_inline(std::move(*bytes), inline_grid_width);
        return bytes;
    };
    return {
        .grid = read_inline_grid_asset(sections.map_visibility.grid_asset),
        .competitor_grid = read_inline_grid_asset(sections.map_visibility.competitor_grid_asset),
        .desktop_screenshot = read(sections.website_speed.desktop_screenshot),
        .mobile_screenshot = read(sections.website_speed.mobile_screenshot),
    };
}

}  // namespace

Result<RenderInput> build_render_input(Database& db, const fs::path& data_dir, const ReportRecord& report) {
    RenderInput input;
    input.sections = TRY(sections_of(report));
    input.score = TRY(score_of(report));
    input.meta = meta_of(db, report, input.sections);
    const AppSettings settings = TRY(db.get_settings());
    input.assets = read_assets(data_dir, report.id, input.sections);
    input.extras = TRY(get_report_extras(db, report.id));
    input.imperial = settings.distance_unit == "imperial";
    input.findings = findings_for(input.sections);

    if (settings.map_logo_mode == "custom" && is_usable_logo(settings.white_label_logo.value_or(""))) {
        input.white_label_logo = settings.white_label_logo;
    }
    // Reads `input.extras`, so it has to follow their loading above.
    add_contact(input, settings);
    return input;
}

void add_contact(RenderInput& input, const AppSettings& settings) {
    // Each field falls back by itself: a brand with only a phone number keeps that and takes the
    // name and the URL from the settings.
    const BrandOverrides brand = input.extras.brand.value_or(BrandOverrides());
    input.contact_name = brand.contact_name ? brand.contact_name : settings.report_contact_name;
    input.contact_phone = brand.contact_phone ? brand.contact_phone : settings.report_contact_phone;
    input.contact_url = brand.contact_url ? brand.contact_url : settings.report_contact_url;
}

}  // namespace korvalune
