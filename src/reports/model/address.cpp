/*
 * Cuts an address at its commas, trimming before erasing, so that "1 Main St, , Springfield"
 * yields two parts.
 */
#include "reports/model/address.h"

#include <algorithm>

#include "base/text.h"

namespace korvalune {

std::vector<std::string_view> address_parts(std::string_view address) {
    std::vector<std::string_view> parts = split(address, ",");
    std::ranges::transform(parts, parts.begin(), trim);
    std::erase(parts, "");
    return parts;
}

}  // namespace korvalune
