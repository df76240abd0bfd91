#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// How a report writes dates, numbers and shortened texts. Lengths count characters, not bytes.
namespace korvalune {

/// "7 Mar 2025" for an RFC 3339 time or a plain date, as written there; any other text unchanged.
std::string display_date(std::string_view text);

/// One decimal and none; an exact tie goes to the even digit.
std::string fmt1(double number);
std::string fmt_int(double number);
/// A count that a figure holds as a float, to the nearest whole, in groups of three digits: "1,234".
std::string fmt_count(double number);

/// A short distance as a sentence says it, in the unit that the user chose: "500 m", "1.5 km", "330 ft",
/// "0.3 miles", "1 mile".
std::string approximate_distance(double meters, bool imperial);

/// The noun with "a" or "an" before it, by how it is said: "a Dentist", "an Italian restaurant", "a
/// university", "an HVAC contractor".
std::string with_article(std::string_view noun);

/// The first `limit` characters, and "…" if there were more.
std::string truncate(std::string_view text, size_t limit);
/// Trimmed, and whole: a text that a sheet shortens ends where a sentence does, never inside one. The full
/// stop of an initial or of "e.g." ends no sentence.
std::string first_sentence(std::string_view text);

/// The texts that are not blank, trimmed.
std::vector<std::string> non_blank_texts(const std::vector<std::string>& texts);
/// The lines that are not blank, trimmed; none when there are none.
std::optional<std::vector<std::string>> copy_lines(const std::optional<std::string>& text);

/// For a PNG or JPEG file.
std::string png_data_url(std::string_view bytes);

/// The number after the last "status " in a blocker's detail.
std::optional<uint16_t> detail_status_code(std::string_view detail);

}  // namespace korvalune
