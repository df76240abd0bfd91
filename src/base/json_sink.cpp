/*
 * Passes JSON values piece by piece into a sink, which turns them into text or a tree.
 * JsonSink::value walks a value recursively and makes the begin, key, value and end calls in
 * document order. The text writer decides on commas and line breaks from one position state, which
 * begin_value reads and then advances. The tree builder keeps unfinished containers on a stack,
 * and add puts a finished value into the innermost one. Both rely on balanced begin and end calls.
 */
#include "base/json_sink.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/numbers.h"
#include "base/text.h"

namespace korvalune {
namespace {

/// "1.0", "0.25", "1e21", "1.5e-7": always recognisable as a float, and never longer than it must be.
void append_float(std::string& output, double number) {
    if (!std::isfinite(number)) {
        output += "null";
        return;
    }
    const double size = std::abs(number);
    if (size == 0 || (size >= 1e-5 && size < 1e16)) {
        char digits[32];  // From 1e-5 on and below 1e16, the shortest fixed form has at most 24 characters.
        const std::string_view plain(
            digits, std::to_chars(digits, std::end(digits), number, std::chars_format::fixed).ptr);
        output += plain;
        // A whole number such as 4 comes out as "4" and gets its ".0" here; negative zero becomes
        // "-0.0".
        if (!contains(plain, ".")) output += ".0";
        return;
    }
    char digits[32];
    const std::string_view text(
        digits, std::to_chars(digits, std::end(digits), number, std::chars_format::scientific).ptr);
    // to_chars writes 1e21 as "1e+21" and 1.5e-7 as "1.5e-07"; parsing the exponent as an int
    // drops the plus sign and the padding zero.
    const auto halves = split(text, "e");
    output += fmt::format("{}e{}", halves[0], *parse_number<int>(halves[1]));
}

bool needs_escape(unsigned char byte) {
    return byte < 0x20 || byte == '"' || byte == '\\';
}

void append_escape(std::string& output, char byte) {
    constexpr std::string_view bytes = "\"\\\b\f\n\r\t";
    constexpr std::string_view letters = "\"\\bfnrt";
    // The two strings run in parallel: a line feed is found at index 4, where letters holds 'n'.
    if (const size_t index = bytes.find(byte); index != bytes.npos) {
        output += {'\\', letters[index]};
    } else {
        output += fmt::format("\\u{:04x}", static_cast<int>(byte));
    }
}

void append_quoted(std::string& output, std::string_view text) {
    const size_t start = output.size();
    output += '"';
    size_t copied = 0;
    bool is_checked = false;
    for (size_t offset = 0; offset < text.size(); ++offset) {
        const auto byte = static_cast<unsigned char>(text[offset]);
        if (byte >= 0x80 && !is_checked) {
            // Most text is ASCII throughout: the rest, from its first byte beyond ASCII, is checked once.
            if (!is_valid_utf8(text.substr(offset))) {
                // Cuts off what was already written, opening quote included, and starts over with
                // the repaired text.
                output.resize(start);
                return append_quoted(output, repair_utf8(text));
            }
            is_checked = true;
        }
        if (!needs_escape(byte)) continue;
        // Clean bytes are copied in runs: for a"b, the quote at offset 1 first flushes a, and b
        // follows after the loop.
        output += text.substr(copied, offset - copied);
        append_escape(output, text[offset]);
        copied = offset + 1;
    }
    output += text.substr(copied);
    output += '"';
}

}  // namespace

void JsonSink::value(const Json& json) {
    if (json.is_array()) {
        begin_array();
        for (const Json& item : json.items()) {
            value(item);
        }
        end_array();
    } else if (json.is_object()) {
        begin_object();
        for (const auto& [name, member] : json.members()) {
            key(name);
            value(member);
        }
        end_object();
    } else if (const auto content = json.as_text()) {
        text(*content);
    } else {
        scalar(json);
    }
}

void JsonSink::written(std::string_view json) {
    value(Json::parse(json).value());
}

void JsonTextWriter::written(std::string_view json) {
    if (layout_ != JsonLayout::Compact) return JsonSink::written(json);
    begin_value();
    output_ += json;
}

void JsonTextWriter::scalar(const Json& value) {
    if (const auto flag_value = value.as_bool()) {
        flag(*flag_value);
    } else if (const auto small = value.as_integer()) {
        integer(*small);
    } else if (const auto large = value.as_unsigned()) {
        begin_value();
        output_ += std::to_string(*large);
    } else if (const auto any = value.as_number()) {
        number(*any);
    } else {
        null();
    }
}

void JsonTextWriter::null() {
    begin_value();
    output_ += "null";
}

void JsonTextWriter::flag(bool value) {
    begin_value();
    output_ += value ? "true" : "false";
}

void JsonTextWriter::integer(int64_t value) {
    begin_value();
    char digits[24];
    output_.append(digits, std::to_chars(digits, std::end(digits), value).ptr);
}

void JsonTextWriter::number(double value) {
    begin_value();
    append_float(output_, value);
}

void JsonTextWriter::text(std::string_view value) {
    begin_value();
    append_quoted(output_, value);
}

// Going through text gives the key its comma and line break; AtValue then keeps begin_value from
// putting either before the member's value.
void JsonTextWriter::key(std::string_view name) {
    text(name);
    output_ += ':';
    if (layout_ == JsonLayout::Indented) output_ += ' ';
    position_ = Position::AtValue;
}

void JsonTextWriter::begin_value() {
    if (position_ == Position::AfterValue) output_ += ',';
    if (position_ != Position::AtValue) break_line();
    position_ = Position::AfterValue;
}

void JsonTextWriter::break_line() {
    if (layout_ == JsonLayout::Indented) output_.append("\n").append(depth_ * 2, ' ');
}

void JsonTextWriter::open(char bracket) {
    begin_value();
    output_ += bracket;
    ++depth_;
    position_ = Position::FirstInContainer;
}

void JsonTextWriter::close(char bracket) {
    // Reduced first, so that the bracket lines up with the line that opened it. An empty container
    // is still at FirstInContainer and closes on the same line.
    --depth_;
    if (position_ == Position::AfterValue) break_line();
    output_ += bracket;
    position_ = Position::AfterValue;
}

void JsonTreeBuilder::key(std::string_view name) {
    // The null holds the place until add overwrites the last member.
    std::get<Json::Members>(open_.back().value_).emplace_back(name, Json());
}

void JsonTreeBuilder::end_object() {
    // Sorting waits for the end because add finds the current member at the back.
    open_.back().sort_members(repeated_);
    close();
}

void JsonTreeBuilder::add(Json value) {
    value.source_offset_ = source_offset_;
    if (open_.empty()) {
        root_ = std::move(value);
    } else if (auto* members = std::get_if<Json::Members>(&open_.back().value_)) {
        members->back().second = std::move(value);
    } else {
        open_.back().push_back(std::move(value));
    }
}

void JsonTreeBuilder::close() {
    Json finished = std::move(open_.back());
    // Popped before add, so that the parent is on top; with none left, the value becomes the root.
    open_.pop_back();
    add(std::move(finished));
}

std::string describe_position(std::string_view text, size_t offset) {
    const std::string_view read = text.substr(0, offset);
    const size_t line_start = read.rfind('\n') + 1;
    return fmt::format(" at line {} column {}", 1 + std::ranges::count(read, '\n'), read.size() - line_start);
}

}  // namespace korvalune
