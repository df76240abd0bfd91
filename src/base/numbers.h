#pragma once

#include <charconv>
#include <optional>
#include <string>
#include <string_view>

namespace korvalune {

/// Reads a whole text as a decimal integer or float, with an optional sign and no white space; none when
/// it is anything else or does not fit. A float may be "nan" or "inf": check it where that matters.
template <class Number>
std::optional<Number> parse_number(std::string_view text) {
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    Number number{};
    const char* const end = text.data() + text.size();
    const auto parsed = std::from_chars(text.data(), end, number);
    if (parsed.ec != std::errc() || parsed.ptr != end) return std::nullopt;
    return number;
}

/// The fewest digits that read back as the same float, never with an exponent: "4", "0.00001".
std::string format_float(double number);

/// Rounds to a number of decimals, halves away from zero.
double round_to(double number, int decimals);
std::optional<double> round_to(std::optional<double> number, int decimals);

}  // namespace korvalune
