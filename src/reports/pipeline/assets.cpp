/*
 * Finds, writes and deletes the files of a report. The public calls first check the report id, and
 * the asset name where there is one, so text that could change the path, such as a slash or "..",
 * is refused before a path is built. Reading and writing then deal with links, which such a check
 * cannot see, by resolving them and comparing the target with the report's folder.
 */
#include "reports/pipeline/assets.h"

#include <algorithm>

#include "base/text.h"
#include "exports/path_gate.h"

namespace korvalune {
namespace {

constexpr size_t max_report_id_bytes = 40;
constexpr size_t max_asset_name_bytes = 64;
constexpr std::string_view asset_extensions[] = {"png", "jpg", "jpeg", "webp", "json"};

bool is_word(std::string_view text) {
    return !text.empty() &&
           std::ranges::all_of(text, [](char c) { return is_ascii_letter_or_digit(c) || c == '-'; });
}

bool validate_report_id(std::string_view id) {
    return is_word(id) && id.size() <= max_report_id_bytes;
}

// The limit of 64 covers the extension too. "grid.png" splits into two parts and passes; "a.b.png"
// has three, ".png" has an empty first part and "Grid.png" changes when lower-cased, so they are
// refused.
bool validate_asset_name(std::string_view name) {
    const auto parts = split(name, ".");
    return name.size() <= max_asset_name_bytes && name == to_ascii_lower(name) && parts.size() == 2 &&
           is_word(parts[0]) && std::ranges::count(asset_extensions, parts[1]) > 0;
}

fs::path report_dir(const fs::path& data_dir, std::string_view report_id) {
    return data_dir / "reports" / report_id;
}

Result<fs::path> joined_path(const fs::path& data_dir, std::string_view report_id, std::string_view name) {
    if (!validate_report_id(report_id))
        return fail("invalid report id '{}' (allowed: alphanumerics and dashes, max 40 chars)", report_id);
    if (!validate_asset_name(name))
        return fail(
            "invalid asset name '{}' (allowed: lowercase letters, digits, dashes, one "
            "extension from png/jpg/jpeg/webp/json, max 64 chars)",
            name);
    return report_dir(data_dir, report_id) / name;
}

/// A link that leads nowhere fails too.
Result<fs::path> assert_containment(const fs::path& path) {
    std::error_code error;
    const fs::path resolved = fs::canonical(path, error);
    if (error) return fail("asset io error: {}", error.message());
    if (!is_inside(path.parent_path(), resolved)) {
        return fail("asset path {} escaped the report dir {}", resolved.string(),
                    path.parent_path().string());
    }
    return resolved;
}

}  // namespace

Result<fs::path> asset_path(const fs::path& data_dir, std::string_view report_id, std::string_view name) {
    const fs::path path = TRY(joined_path(data_dir, report_id, name));
    // is_regular_file() follows links, so a link to a file elsewhere gets past here and is left to
    // assert_containment().
    if (std::error_code ignored; !fs::is_regular_file(path, ignored))
        return fail("asset not found: {}", path.string());
    return assert_containment(path);
}

Result<> write_asset(const fs::path& data_dir, std::string_view report_id, std::string_view name,
                     std::string_view bytes) {
    const fs::path path = TRY(joined_path(data_dir, report_id, name));
    TRY(explain(create_folder(path.parent_path()), "asset io error: {}"));
    // Just a link is resolved, since canonical() fails for a file that does not exist yet and
    // would refuse a first write.
    if (std::error_code ignored; fs::is_symlink(path, ignored)) TRY(assert_containment(path));
    return explain(write_file(path, bytes), "asset io error: {}");
}

Result<> delete_report_assets(const fs::path& data_dir, std::string_view report_id) {
    // An empty id would make the path the "reports" folder itself, and the removal below would
    // take every report with it.
    if (!validate_report_id(report_id)) return fail("invalid report id '{}'", report_id);
    std::error_code error;
    fs::remove_all(report_dir(data_dir, report_id), error);
    if (error) return fail(error.message());
    return {};
}

}  // namespace korvalune
