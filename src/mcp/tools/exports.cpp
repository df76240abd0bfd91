/*
 * Writes scan results to disk for MCP clients, as a CSV file or as a PNG of the heatmap. The CSV
 * tool leaves its work to a command. The image tool checks its arguments, builds a capture request
 * for the project's business or a competitor, settles the path, waits for the asset broker to
 * deliver a picture, and writes it. The order puts the cheap checks before the long wait, and the
 * reply is built only after the write has succeeded.
 */
#include <algorithm>

#include "base/text.h"
#include "commands/export.h"
#include "commands/lookups.h"
#include "db/database.h"
#include "exports/file_names.h"
#include "exports/path_gate.h"
#include "mcp/tools/registry.h"
#include "ranking/competitors.h"
#include "reports/pipeline/capture.h"

namespace korvalune::mcp {
namespace {

struct ExportCsvParam {
    std::string scan_id;
    std::string path;

    static Record<ExportCsvParam> record() {
        return {
            "ExportCsvParam",
            {
                field("scan_id", &ExportCsvParam::scan_id).described("ID of the scan to export."),
                field("path", &ExportCsvParam::path)
                    .described("Absolute file path to write the CSV to. Must be under Downloads, Desktop, "
                               "Documents, or the user's home directory."),
            }};
    }
};

struct ExportScanImageParam {
    // Only the scan is mandatory. Each of the optional fields has a default: the Downloads folder,
    // the project's own business and the close framing.
    std::string scan_id;
    std::optional<std::string> output_path;
    std::optional<std::string> place_id;
    std::optional<std::string> zoom;

    static Record<ExportScanImageParam> record() {
        return {
            "ExportScanImageParam",
            {
                field("scan_id", &ExportScanImageParam::scan_id)
                    .described("ID of the scan whose heatmap to render and export."),
                field("output_path", &ExportScanImageParam::output_path)
                    .described(
                        "Optional absolute path to write the PNG to. Must end in .png and resolve under "
                        "Downloads, Desktop, Documents, or the user's home directory. Omit to save into "
                        "the user's Downloads folder with an auto-generated name."),
                field("place_id", &ExportScanImageParam::place_id)
                    .described(
                        "Optional place_id of another business in this scan (a competitor) to render ITS "
                        "grid instead of the project's own business. Use get_scan_competitors to find "
                        "place_ids."),
                field("zoom", &ExportScanImageParam::zoom)
                    .described(
                        "Optional framing: \"close\" (default; the grid fills the image, as in reports) "
                        "or \"wide\" (one zoom level out, like the live map, showing more surroundings)."),
            }};
    }
};

// A failed export returns through TRY, so the reply that says "exported" is reached only on
// success.
ToolResult export_csv(AppState& app, const ExportCsvParam& arguments) {
    TRY(export_csv_impl(app, arguments.scan_id, arguments.path));
    return json_result(Json::object({{"exported", true}, {"path", arguments.path}}));
}

// Turns the framing into an offset in zoom levels: "close", a blank or nothing gives 0, and "wide"
// gives -1, one level further out. Another word is refused with the valid ones named, so that a
// typing error does not quietly yield the default picture.
Result<int32_t> zoom_offset_of(const std::optional<std::string>& zoom) {
    const std::string framing = non_blank(zoom).value_or("close");
    if (framing != "close" && framing != "wide")
        return fail("Unknown zoom '{}'. Valid: close, wide.", framing);
    return framing == "wide" ? -1 : 0;
}

/// For the competitor of that place id, or without one for the project's own business.
Result<ReportCaptureRequest> capture_request(Database& db, const Scan& scan,
                                             const std::optional<std::string>& place_id) {
    const Project project = TRY(require_project(db, scan.project_id));
    // Starts out as the request for the project's own business. For a competitor, the name and the
    // ranks are replaced below, while `scan_id` and `place_id` stay.
    ReportCaptureRequest request{
        .scan_id = scan.id, .place_id = place_id, .business_name = project.business_name};
    // Without a competitor the scan's results need not be read; `point_ranks` is left as the
    // request has it by default.
    if (!place_id) return request;

    const auto results = TRY(db.get_scan_results(scan.id));
    // Uses the same kind of aggregation that names the scan's businesses, so a competitor is found
    // by its key and brings its name and its rank at each grid point along.
    const auto competitors = aggregate_scan_competitors(scan.id, results, project.business_name).competitors;
    const auto competitor = std::ranges::find(competitors, *place_id, &CompetitorSummary::key);
    // A place that the scan did not observe has no grid to draw, so this is an error and not an
    // empty map. The text tells the agent where to find valid IDs.
    if (competitor == competitors.end())
        return fail(
            "place_id '{}' was not observed in this scan. Use get_scan_competitors for the "
            "scan's businesses (their key is the place_id).",
            *place_id);
    // The name must change together with the ranks: it also goes into the usual file name, and a
    // competitor's grid would otherwise be saved under the project's business.
    request.business_name = competitor->name;
    request.point_ranks = competitor->point_ranks;
    return request;
}

// Blocks the calling thread until the picture is written or the export fails. It takes the
// CallContext for its stop token, so that the call can be ended during the capture.
ToolResult export_scan_image(AppState& app, const ExportScanImageParam& arguments, CallContext& call) {
    // Read first, since it needs no database: a wrong word fails before anything is looked up.
    const int32_t zoom_offset = TRY(zoom_offset_of(arguments.zoom));
    const Scan scan = TRY(require_scan(app.db, arguments.scan_id));
    // A blank `place_id` counts as none and selects the project's own business.
    ReportCaptureRequest request = TRY(capture_request(app.db, scan, non_blank(arguments.place_id)));
    request.zoom_offset = zoom_offset;

    const Folders& folders = app.desktop.folders;
    // Reading the name through `*` relies on `capture_request` having set it, which it does on
    // both of its successful paths. The clock's time goes into the name as well.
    const fs::path usual_path = folders.downloads / scan_image_file_name(*request.business_name, scan.keyword,
                                                                         app.desktop.clock.now());
    // The usual path passes the same check as a given one. It happens before the capture, so a
    // refused path is reported at once and not after a long rendering. From here on, the checked
    // path is used, not the argument.
    const fs::path path =
        TRY(validate_export_path(folders, arguments.output_path.value_or(usual_path), "png"));

    // Two things bound this wait: the deadline, counted from now, and the stop token of the call.
    const auto picture = app.asset_broker.request_capture(request, deadline_in(ReportAssetBroker::usual_wait),
                                                          call.stop_token());
    if (!picture)
        return fail("image export timed out — is Korvalune running, and does the scan have results?");
    // A failed write ends the export here, with its cause put into the message. `app.quitting` is
    // handed along, so that the write knows of the program's end.
    TRY(explain(write_file(path, picture->png, FileAccess::Usual, app.quitting),
                "failed to write the PNG: {}"));

    // Reports what the picture says of itself, not what was asked for, and the path actually
    // written to.
    Json reply = Json::object({
        {"exported", true},
        {"path", path.string()},
        {"theme", picture->theme},
        {"tiles", picture->tiles},
        {"zoom", picture->zoom},
    });
    // By now the file is written, so a blank map is still answered as exported. The warning is
    // added to the reply to keep the agent from passing the image on.
    if (!picture->has_basemap())
        reply.set("warning",
                  "The basemap did not render (map tiles are blank). Do not send this image; retry "
                  "the export, and if it repeats check the app's network access.");
    return json_result(reply);
}

}  // namespace

// The description of the image tool spells out the reply's fields and the values of `tiles` and
// `zoom`, because agents act on them; a change to the reply above must be made here too.
Tools export_tools() {
    return {
        tool("export_csv", export_csv,
             "Export a scan's results to a CSV file. The path must be absolute and under "
             "Downloads, Desktop, Documents, or the user's home directory. Returns nothing on "
             "success."),
        tool("export_scan_image", export_scan_image,
             "Export a scan's heatmap to a PNG image, rendered off-screen in the Korvalune app "
             "(the app must be running; the user's window is never moved). By default it "
             "shows the project's own business; pass place_id to render a competitor's grid "
             "from the same scan. zoom is \"close\" (default, the grid fills the image) or "
             "\"wide\". The optional output_path must be absolute, end in .png, and resolve "
             "under Downloads, Desktop, Documents, or the user's home directory; when omitted "
             "the file goes to the user's Downloads folder as "
             "{business}-{keyword}-{timestamp}.png. Blocks until written (up to ~60 s), then "
             "returns { \"exported\": true, \"path\": string, \"tiles\": "
             "\"ok\"|\"missing\"|\"unknown\", \"theme\": string, \"zoom\": "
             "\"close\"|\"wide\" } — theme and zoom echo how the image was rendered (an "
             "older app build that does not report them drew it in the theme \"dark\", at the "
             "zoom asked for). tiles \"missing\" "
             "means the basemap did not render (blank map behind the pins, plus a warning "
             "field): never send that image, retry the export instead. The image's Average "
             "Rank counts a not-found point as 20 (avg_rank_all in get_keyword_history)."),
    };
}

}  // namespace korvalune::mcp
