/*
 * Formats floats as plain decimals and rounds them by scaling with a power of ten.
 */
#include "base/numbers.h"

#include <cmath>

namespace korvalune {

std::string format_float(double number) {
    char digits[400];  // The smallest float has 324 decimals.
    return {digits, std::to_chars(digits, std::end(digits), number, std::chars_format::fixed).ptr};
}

double round_to(double number, int decimals) {
    const double scale = std::pow(10.0, decimals);
    // Rounding 1.25 to one decimal goes through 12.5 and 13 to 1.3.
    return std::round(number * scale) / scale;
}

std::optional<double> round_to(std::optional<double> number, int decimals) {
    return number ? std::optional(round_to(*number, decimals)) : std::nullopt;
}

}  // namespace korvalune
