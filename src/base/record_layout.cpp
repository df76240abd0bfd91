/*
 * Reads and writes records without knowing their C++ types, by walking the fields of a
 * RecordLayout and calling each field's codec at its offset in the record. A record may come as an
 * object, as an array of values in field order or, where the layout allows it, as a bare string
 * for the first field. Reading stops at the first error, which carries the source offset of the
 * JSON value at fault. Fields that the JSON leaves out are not touched, so the caller passes a
 * record that already holds its defaults.
 */
#include "base/record_layout.h"

#include <algorithm>

#include "base/text.h"

namespace korvalune::detail {
namespace {

ReadError error_at(const Json& json, std::string message) {
    return {std::move(message), json.source_offset()};
}

std::string describe(const Json& json) {
    if (json.is_null()) return "null";
    if (json.is_array()) return "sequence";
    if (json.is_object()) return "map";
    if (json.as_text()) return "string " + json.dump();
    // The accessors return optionals, so these conditions ask whether there is such a value, not
    // whether it is true: false and 0 are still described as a boolean and an integer.
    const bool is_integer = json.as_integer() || json.as_unsigned();
    return fmt::format("{} `{}`",
                       json.as_bool() ? "boolean"
                       : is_integer   ? "integer"
                                      : "floating point",
                       json.dump());
}

// Two words give "`a` or `b`", three give "one of `a`, `b`, `c`", and a single one stands alone in
// its quotes.
std::string describe_choice(const std::vector<std::string_view>& words) {
    if (words.size() == 2) return fmt::format("`{}` or `{}`", words[0], words[1]);
    return fmt::format("{}`{}`", words.size() > 2 ? "one of " : "", join(words, "`, `"));
}

ReadOutcome read_field(const FieldLayout& field, const Json& json, void* record) {
    return field.codec->read(json, static_cast<char*>(record) + field.offset);
}

ReadError unknown_key(const RecordLayout& layout, const Json::Member& member) {
    std::vector<std::string_view> names;
    for (const FieldLayout& field : layout.fields) {
        names.push_back(field.name);
    }
    // The error points at the member's value, not at its key.
    return error_at(member.second,
                    fmt::format("unknown field `{}`, expected {}", member.first, describe_choice(names)));
}

ReadOutcome read_object(const RecordLayout& layout, const Json& json, void* record) {
    const FieldLayout* previous = nullptr;
    for (const Json::Member& member : json.members()) {
        const auto field = std::ranges::find(layout.fields, member.first, &FieldLayout::name);
        if (field == layout.fields.end()) {
            if (layout.denies_unknown_keys) return unknown_key(layout, member);
            // An unknown key is skipped without touching previous, and its repeats go unreported.
            continue;
        }
        // Members are sorted, so a repeated key comes right after its twin.
        if (std::exchange(previous, &*field) == &*field) {
            return error_at(member.second, fmt::format("duplicate field `{}`", field->name));
        }
        if (auto error = read_field(*field, member.second, record)) return error;
    }
    // A second pass finds what is missing, in the order of the layout. An absent optional or
    // defaulted field is no error here and keeps the value that the record came with.
    for (const FieldLayout& field : layout.fields) {
        if (field.is_required() && json.find(field.name) == nullptr) {
            return error_at(json, fmt::format("missing field `{}`", field.name));
        }
    }
    return std::nullopt;
}

/// The field values in order. Only defaulted fields may be left off the end.
ReadOutcome read_array(const RecordLayout& layout, const Json& json, void* record) {
    const size_t count = layout.fields.size();
    const auto wrong_length = [&] {
        return invalid_length(json, fmt::format("struct {} with {}", layout.name, counted(count, "element")));
    };
    for (size_t index = 0; index < count; ++index) {
        if (index < json.items().size()) {
            // Elements are read before a surplus is noticed, so a wrong type among the first ones
            // is reported rather than the length.
            if (auto error = read_field(layout.fields[index], json[index], record)) return error;
        } else if (!layout.fields[index].defaulted) {
            return wrong_length();
        }
    }
    if (json.items().size() > count) return wrong_length();
    return std::nullopt;
}

}  // namespace

ReadOutcome RecordLayout::read(const Json& json, void* record) const {
    if (json.is_object()) return read_object(*this, json, record);
    if (json.is_array()) return read_array(*this, json, record);
    // Needs at least one field. The other fields are neither read nor checked for being required.
    if (reads_bare_text && json.as_text()) return read_field(fields.front(), json, record);
    return invalid_type(json, fmt::format("struct {}", name));
}

void RecordLayout::write(const void* record, JsonSink& sink) const {
    sink.begin_object();
    for (const FieldLayout& field : fields) {
        const void* const member = static_cast<const char*>(record) + field.offset;
        // is_none is null for types other than optionals, so omitted_when_none may be set only on
        // an optional field.
        if (field.omitted_when_none && field.codec->is_none(member)) continue;
        sink.key(field.name);
        field.codec->write(member, sink);
    }
    sink.end_object();
}

ReadError invalid_type(const Json& json, std::string_view expected) {
    return error_at(json, fmt::format("invalid type: {}, expected {}", describe(json), expected));
}

ReadError invalid_length(const Json& array, std::string_view expected) {
    return error_at(array, fmt::format("invalid length {}, expected {}", array.items().size(), expected));
}

// Tells a wrong kind from a wrong size. For a signed type of 4 bytes the expected type reads i32:
// a string is then an invalid type, while 3000000000 is an invalid value.
ReadError invalid_integer(const Json& json, bool is_signed, size_t bytes) {
    const std::string expected = fmt::format("{}{}", is_signed ? 'i' : 'u', bytes * 8);
    if (!json.as_integer() && !json.as_unsigned()) return invalid_type(json, expected);
    return error_at(json, fmt::format("invalid value: {}, expected {}", describe(json), expected));
}

ReadOutcome read_word(const Json& json, const Enumeration& enumeration, size_t& index) {
    std::optional<std::string_view> word = json.as_text();
    // A word may also come as the only key of an object whose value is null, so {"Fast": null}
    // reads like "Fast".
    if (json.members().size() == 1 && json.members().front().second.is_null())
        word = json.members().front().first;
    if (!word) return invalid_type(json, fmt::format("enum {}", enumeration.name));

    const std::optional<size_t> found = enumeration.index_of(*word);
    if (!found) {
        return error_at(json, fmt::format("unknown variant `{}`, expected {}", *word,
                                          describe_choice(enumeration.words)));
    }
    // Set only on success. The enum Form relies on its own starting value staying in place after
    // an error.
    index = *found;
    return std::nullopt;
}

}  // namespace korvalune::detail
