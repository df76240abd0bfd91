#include "commands/report_captures.h"

#include "base/base64.h"
#include "base/png.h"
#include "reports/pipeline/capture.h"

namespace korvalune {
namespace {

constexpr std::string_view data_url_prefix = "data:image/png;base64,";
constexpr size_t max_png_bytes = 26'214'400;
constexpr size_t max_encoded_size = 34'952'539;

Result<std::string> decode_capture(std::string_view encoded) {
    if (encoded.starts_with(data_url_prefix)) encoded.remove_prefix(data_url_prefix.size());
    if (encoded.size() > max_encoded_size) {
        return fail("capture reply is too large ({} encoded chars; maximum {})", encoded.size(),
                    max_encoded_size);
    }
    std::string png = TRY(explain(decode_base64(encoded), "invalid base64 in capture reply: {}"));
    if (png.size() > max_png_bytes)
        return fail("capture reply is too large ({} bytes; maximum {})", png.size(), max_png_bytes);
    if (!has_png_signature(png)) return fail("capture reply is not a PNG image");
    return png;
}

Result<> resolve_report_asset_impl(AppState& app, const std::string& request_id,
                                   const std::string& png_base64, std::optional<TileStatus> tiles,
                                   const std::optional<std::string>& theme,
                                   const std::optional<std::string>& zoom) {
    std::string png = TRY(decode_capture(png_base64));
    app.asset_broker.resolve_with_tiles(request_id, {std::move(png), theme.value_or(""), zoom.value_or(""),
                                                     tiles.value_or(TileStatus::Unknown)});
    return {};
}

}  // namespace

Commands report_capture_commands() {
    return {command("resolve_report_asset", resolve_report_asset_impl, "requestId", "pngBase64", "tiles",
                    "theme", "zoom")};
}

}  // namespace korvalune
