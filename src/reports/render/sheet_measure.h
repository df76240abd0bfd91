#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/record.h"
#include "browser/browser_manager.h"

namespace korvalune {

/// A sheet's content and its box, in CSS pixels.
struct SheetMeasure {
    uint8_t sheet = 0;
    uint32_t scroll = 0;  ///< The content's height.
    uint32_t client = 0;  ///< The box's height.
    uint32_t sw = 0;      ///< The content's width.
    uint32_t cw = 0;      ///< The box's width.

    static Record<SheetMeasure> record();
};

struct SheetExcess {
    uint8_t sheet;
    uint32_t pixels;  ///< Beyond the tolerance, not beyond the box.

    bool operator==(const SheetExcess&) const = default;
};

/// Every sheet of a leave-behind as it would print, in document order. `page` shows `html`, as
/// `load_offline_page` loaded it.
Result<std::vector<SheetMeasure>> measure_sheets(Page& page, std::string_view html);

/// How many sheets a rendered document has. Its texts cannot forge one, as their quotation marks are escaped.
size_t count_sheets(std::string_view html);

std::vector<SheetExcess> overflowing(std::span<const SheetMeasure> measures, uint32_t tolerance);
std::vector<SheetExcess> horizontally_overflowing(std::span<const SheetMeasure> measures, uint32_t tolerance);

}  // namespace korvalune
