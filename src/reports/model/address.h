#pragma once

#include <string_view>
#include <vector>

namespace korvalune {

/// What stands between the commas of a postal address, trimmed and without blanks. Views into `address`.
std::vector<std::string_view> address_parts(std::string_view address);

}  // namespace korvalune
