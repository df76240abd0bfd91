/*
 * Fills empty image slots of a report with pictures from disk. The files are checked, decoded and
 * turned into JPEG in memory before the report is changed. One edit then claims the slots, the
 * images are written under the names the claims gave, and a second edit releases the slots whose
 * write failed. The claim is what keeps two calls off the same slot, so the order of claim, write
 * and release matters. Images that were written stay in place even when others in the same call
 * fail.
 */
#include "base/png.h"
#include "base/text.h"
#include "base/time.h"
#include "exports/path_gate.h"
#include "mcp/tools/registry.h"
#include "mcp/tools/report_edits.h"
#include "reports/agent/agent_data.h"
#include "reports/pipeline/assets.h"
#include "reports/pipeline/images.h"
#include "reports/pipeline/working_state.h"

namespace korvalune::mcp {
namespace {

// 20 times 1,048,576 bytes. A file of exactly this size still passes the check, which refuses only
// larger ones.
constexpr uint64_t max_file_bytes = 20'971'520;

struct ReportSetAssetsParam {
    std::string id;
    std::optional<std::string> desktop;
    std::optional<std::string> mobile;
    std::optional<std::string> grid;
    std::optional<std::string> competitor;
    std::string method;

    static Record<ReportSetAssetsParam> record() {
        return {
            "ReportSetAssetsParam",
            {
                field("id", &ReportSetAssetsParam::id).described(report_id_description),
                field("desktop", &ReportSetAssetsParam::desktop)
                    .described(
                        "Optional absolute path to a PNG desktop screenshot of the business's homepage "
                        "(above the fold)."),
                field("mobile", &ReportSetAssetsParam::mobile)
                    .described("Optional absolute path to a PNG mobile screenshot of the business's homepage "
                               "(above the fold)."),
                field("grid", &ReportSetAssetsParam::grid)
                    .described(
                        "Optional absolute path to a PNG rank grid image for this business (for example "
                        "from export_scan_image with tiles \"ok\")."),
                field("competitor", &ReportSetAssetsParam::competitor)
                    .described(
                        "Optional absolute path to a PNG rank grid image of the top competitor from the "
                        "same scan."),
                field("method", &ReportSetAssetsParam::method)
                    .described("How you produced the images, in one sentence (10 to 300 characters), e.g. "
                               "\"Captured the homepage in Chrome at 1280x800 on 2026-10-22\"."),
            }};
    }
};

struct PreparedAsset {
    AssetSlot slot;
    // Final bytes, already downscaled; write_asset gets them as they are, so no decoding fault can
    // arise once slots are claimed.
    std::string jpeg;
    std::string file_name = {};  ///< Known once the slot is claimed.
};

// Goes from cheap checks to dear ones: name, path, size, first bytes, full decode. The name and
// the content are checked apart, so a JPEG saved as shot.png is not refused for the mismatch,
// while a text file renamed to that is stopped by its first bytes.
Result<std::string> read_as_jpeg(const Folders& folders, const std::string& given) {
    const std::string extension = to_ascii_lower(split(fs::path(given).extension().string(), ".").back());
    // Before the path's check, which would ask for whatever extension the path has, none included.
    if (extension != "png" && extension != "jpg" && extension != "jpeg")
        return fail("the file must be a .png, .jpg or .jpeg image");
    const std::string path = TRY(validate_export_path(folders, given, extension));

    // A size that cannot be read counts as 0 and gets past this check, leaving it to read_file to
    // report the trouble. The limit is passed to that call too, because the file may change
    // between the two.
    if (const uint64_t size = size_of_file(path).value_or(0); size > max_file_bytes) {
        return fail("{} is {} bytes; the maximum is {}", path, size, max_file_bytes);
    }
    const Result<std::string> bytes = read_file(path, max_file_bytes);
    if (!bytes) return fail("cannot read {}: {}", path, bytes.error());
    if (!has_png_signature(*bytes) && !bytes->starts_with("\xFF\xD8\xFF"))
        return fail("{} is not a PNG or JPEG image", path);

    Result<std::string> jpeg = decode_downscale_jpeg(*bytes);
    if (!jpeg) return fail("{} {}", path, jpeg.error());
    return jpeg;
}

// Stops at the first bad image and names its slot, so one unreadable file rejects the whole call.
// No slot has been claimed by then, so there is nothing to undo.
Result<std::vector<PreparedAsset>> prepare(const Folders& folders, const ReportSetAssetsParam& arguments) {
    const std::pair<AssetSlot, const std::optional<std::string>&> paths[] = {
        {AssetSlot::Desktop, arguments.desktop},
        {AssetSlot::Mobile, arguments.mobile},
        {AssetSlot::Grid, arguments.grid},
        {AssetSlot::Competitor, arguments.competitor},
    };
    std::vector<PreparedAsset> assets;
    for (const auto& [slot, path] : paths) {
        if (!path) continue;
        Result<std::string> jpeg = read_as_jpeg(folders, *path);
        if (!jpeg) return fail("{}: {}", word_of(slot), jpeg.error());
        assets.push_back({slot, std::move(*jpeg)});
    }
    if (assets.empty())
        return fail("Nothing to set: pass at least one of desktop, mobile, grid, competitor.");
    return assets;
}

// The word none stands in for an empty list, as when no write succeeded and nothing was stored.
std::string names_of(const std::vector<AssetSlot>& slots) {
    std::vector<std::string_view> names;
    for (const AssetSlot slot : slots) {
        names.push_back(word_of(slot));
    }
    return names.empty() ? "none" : join(names, ", ");
}

/// Empties the slots whose files could not be written, and says so.
ToolResult roll_back(Database& db, const std::string& id, const std::vector<AssetSlot>& failed,
                     const std::vector<AssetSlot>& stored) {
    const auto released = update_report_sections(db, id, [&](ReportSections& sections) -> Result<> {
        for (const AssetSlot slot : failed) {
            release_asset_slot(sections, slot);
        }
        return {};
    });
    // A Gone answer is handled like a finished release, with the same refusal to the assistant.
    // Any other error falls through to the failure below, which warns that the slots may still be
    // taken.
    if (released || released.error().cause == EditError::Cause::Gone) {
        return refuse(
            fmt::format("could not store the {} image(s) — rolled back, those slots are still empty: {}; "
                        "stored successfully: {}",
                        failed.size(), names_of(failed), names_of(stored)));
    }
    return fail(
        "could not store the {} image(s) ({}) and the rollback failed ({}): the {} "
        "slot(s) may remain CLAIMED — retry report_set_assets, or recreate the report; "
        "stored successfully: {}",
        failed.size(), names_of(failed), released.error().text, names_of(failed), names_of(stored));
}

/// Claiming comes first, so that two calls cannot both write one slot's file.
ToolResult store_supplied_images(AppState& app, const std::string& id, std::vector<PreparedAsset> assets,
                                 const std::string& method) {
    TRY(or_refuse(check_method(method)));
    const Provenance provenance{method, now_rfc3339()};
    // Writes each claimed file name back into assets, where the write loop picks it up. An error
    // on one slot ends the edit and then this function, so no file is written unless all the
    // claims succeed.
    const auto claim = [&](ReportSections& sections) -> Result<> {
        for (PreparedAsset& asset : assets) {
            asset.file_name = TRY(claim_asset_slot(sections, asset.slot, provenance));
        }
        return {};
    };
    TRY(edit_outcome(update_report_sections(app.db, id, claim),
                     fmt::format("Report {} not found or its collection failed", id)));

    const fs::path& data_dir = app.desktop.folders.data;
    std::vector<AssetSlot> stored;
    std::vector<AssetSlot> failed;
    // Goes on after a failed write, so that each image lands in one list or the other. With
    // desktop and grid written and mobile not, stored holds two slots, failed holds one, and only
    // mobile is released.
    for (const PreparedAsset& asset : assets) {
        (write_asset(data_dir, id, asset.file_name, asset.jpeg) ? stored : failed).push_back(asset.slot);
    }
    if (!failed.empty()) return roll_back(app.db, id, failed, stored);
    const Json listing = TRY(report_assets_impl(data_dir, app.db, id));
    return json_result(Json::object({{"filled", stored}, {"assets", listing}}));
}

ToolResult report_set_assets(AppState& app, const ReportSetAssetsParam& arguments) {
    TRY(or_refuse(client_audit_refusal(app.db, arguments.id)));
    // The images are prepared while the call's arguments are evaluated, so a bad path is refused
    // before the method is even checked.
    return store_supplied_images(app, arguments.id, TRY(or_refuse(prepare(app.desktop.folders, arguments))),
                                 arguments.method);
}

}  // namespace

Tools report_image_tools() {
    return {tool("report_set_assets", report_set_assets,
                 "Supply images a COMPLETE report is missing, from files you produced yourself: "
                 "desktop and mobile website screenshots (when the app's capture was blocked) and "
                 "the business or top-competitor grid images (when the app's grid capture failed). "
                 "Each path must be absolute, a decodable PNG or JPEG (at most 20 MB, at most "
                 "8000px per side, and at most ~32 million pixels in total), and resolve under "
                 "Downloads, Desktop, Documents, or the user's home directory; every image is "
                 "downscaled to at most 1280px wide and stored as JPEG, which keeps the exported "
                 "HTML small. Only EMPTY slots can be filled: an image the app already captured is "
                 "never replaced. method (required) says how you produced them and is stored as "
                 "provenance. The images render into report_render exactly like captured ones. "
                 "Returns { filled: [slot], assets } where assets is the updated report_get_assets "
                 "list.")};
}

}  // namespace korvalune::mcp
