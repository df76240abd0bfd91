#include "reports/pipeline/assets.h"

#include <algorithm>

#include "base/text.h"

namespace korvalune {
namespace {

constexpr size_t max_report_id_bytes = 40;

Result<fs::path> report_dir(const fs::path& data_dir, std::string_view report_id) {
    if (!validate_report_id(report_id)) return fail("invalid report id '{}'", report_id);
    return data_dir / "reports" / report_id;
}

}  // namespace

bool validate_report_id(std::string_view report_id) {
    const auto is_allowed = [](char c) { return is_ascii_letter_or_digit(c) || c == '-'; };
    return !report_id.empty() && report_id.size() <= max_report_id_bytes &&
           std::ranges::all_of(report_id, is_allowed);
}

Result<> delete_report_assets(const fs::path& data_dir, std::string_view report_id) {
    const fs::path folder = TRY(report_dir(data_dir, report_id));
    std::error_code error;
    fs::remove_all(folder, error);
    if (error) return fail(error.message());
    return {};
}

}  // namespace korvalune
