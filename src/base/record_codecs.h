/*
 * Maps C++ types to and from JSON at compile time by picking a Form for each, with a read, a write
 * and a schema. Containers and optionals recurse into the Form of what they hold. A record goes
 * through layout_of to its RecordLayout, which comes back to these functions through the pointers
 * in a Codec, so the field loops need no templates. A read returns nothing on success and
 * otherwise the first error met, which the outer reads pass up unchanged. By then the target may
 * be half filled, so its contents count only after a success.
 */
#pragma once

#include "base/record_layout.h"

/// The JSON form of each kind of type that a record's field can have. Use it through "base/record.h".
namespace korvalune::detail {

// Left undefined, so that a field whose type has no specialization fails to compile.
template <class T>
struct Form;

// The common end of the scalar reads. The target keeps its old value when the accessor found
// nothing of the right kind.
template <class T>
ReadOutcome assign(T& target, const auto& found, const Json& json, std::string_view expected) {
    if (!found) return invalid_type(json, expected);
    target = *found;
    return std::nullopt;
}

template <>
struct Form<bool> {
    static ReadOutcome read(const Json& json, bool& flag) {
        return assign(flag, json.as_bool(), json, "a boolean");
    }
    static void write(bool flag, JsonSink& sink) { sink.flag(flag); }
    static Json schema(Json&) { return typed_schema("boolean"); }
};

// bool satisfies std::integral too, but its full specialization is the one chosen for it.
template <std::integral T>
struct Form<T> {
    static ReadOutcome read(const Json& json, T& number) {
        // The signed reading comes first, the unsigned one serves values beyond int64_t.
        // std::in_range compares without converting signs, so -1 is not taken for a huge uint64_t.
        // A 300 meant for a uint8_t fails both tests and is reported as an invalid value where u8
        // was expected.
        if (const auto small = json.as_integer(); small && std::in_range<T>(*small)) {
            number = static_cast<T>(*small);
        } else if (const auto large = json.as_unsigned(); large && std::in_range<T>(*large)) {
            number = static_cast<T>(*large);
        } else {
            return invalid_integer(json, std::is_signed_v<T>, sizeof(T));
        }
        return std::nullopt;
    }
    static void write(T number, JsonSink& sink) {
        // Among types of up to 64 bits, only unsigned values from 2^63 up fail this test, as they
        // do not fit the sink's signed integer.
        if (std::in_range<int64_t>(number)) {
            sink.integer(static_cast<int64_t>(number));
        } else {
            sink.scalar(number);
        }
    }
    static Json schema(Json&) { return integer_schema(std::is_signed_v<T>, sizeof(T)); }
};

template <>
struct Form<double> {
    static ReadOutcome read(const Json& json, double& number) {
        return assign(number, json.as_number(), json, "f64");
    }
    static void write(double number, JsonSink& sink) { sink.number(number); }
    static Json schema(Json&) { return typed_schema("number", "format", "double"); }
};

template <>
struct Form<std::string> {
    static ReadOutcome read(const Json& json, std::string& text) {
        return assign(text, json.as_text(), json, "a string");
    }
    static void write(const std::string& text, JsonSink& sink) { sink.text(text); }
    static Json schema(Json&) { return typed_schema("string"); }
};

template <>
struct Form<Json> {
    static ReadOutcome read(const Json& json, Json& value) {
        value = json;
        return std::nullopt;
    }
    static void write(const Json& value, JsonSink& sink) { sink.value(value); }
    // A schema without keywords accepts any value, just as the read does.
    static Json schema(Json&) { return Json::object(); }
};

template <>
struct Form<WrittenJson> {
    static ReadOutcome read(const Json& json, WrittenJson& value) {
        value = WrittenJson(json.dump());
        return std::nullopt;
    }
    // Dereferences the text, so a value must hold one before it is written.
    static void write(const WrittenJson& value, JsonSink& sink) { sink.written(*value.text); }
    static Json schema(Json&) { return Json::object(); }
};

template <class T>
requires std::is_enum_v<T>
struct Form<T> {
    static ReadOutcome read(const Json& json, T& value) {
        size_t index = 0;
        ReadOutcome outcome = read_word(json, enumeration_of<T>(), index);
        // The word's index is the enumerator's value, so enumerators have to count up from 0 in
        // the order of the words. On an error the index is still 0 and the value becomes the first
        // enumerator.
        value = static_cast<T>(index);
        return outcome;
    }
    static void write(T value, JsonSink& sink) { sink.text(word_of(value)); }
    static Json schema(Json& definitions) { return schema_reference(enumeration_of<T>(), definitions); }
};

template <class T>
struct Form<std::optional<T>> {
    static ReadOutcome read(const Json& json, std::optional<T>& value) {
        // In an optional optional the inner one takes the null; only an absent key leaves the outer one
        // empty.
        if (!json.is_null() || is_instance<T, std::optional>) return Form<T>::read(json, value.emplace());
        value.reset();
        return std::nullopt;
    }
    static void write(const std::optional<T>& value, JsonSink& sink) {
        value ? Form<T>::write(*value, sink) : sink.null();
    }
    static Json schema(Json& definitions) { return nullable_schema(Form<T>::schema(definitions)); }
};

template <class T>
struct Form<std::vector<T>> {
    static ReadOutcome read(const Json& json, std::vector<T>& list) {
        if (!json.is_array()) return invalid_type(json, "a sequence");
        list.clear();
        // The item count is known, so the list does not reallocate while items are read into it in
        // place.
        list.reserve(json.items().size());
        for (const Json& item : json.items()) {
            if (auto error = Form<T>::read(item, list.emplace_back())) return error;
        }
        return std::nullopt;
    }
    static void write(const std::vector<T>& list, JsonSink& sink) {
        sink.begin_array();
        for (const T& item : list) {
            Form<T>::write(item, sink);
        }
        sink.end_array();
    }
    static Json schema(Json& definitions) {
        return typed_schema("array", "items", Form<T>::schema(definitions));
    }
};

template <class T, class Order>
struct Form<std::map<std::string, T, Order>> {
    static ReadOutcome read(const Json& json, std::map<std::string, T, Order>& map) {
        if (!json.is_object()) return invalid_type(json, "a map");
        map.clear();
        for (const auto& [key, member] : json.members()) {
            // Assigning a fresh T first matters for a repeated key: the later member replaces the
            // earlier value whole instead of being read over it, where fields absent from the
            // later one would survive.
            if (auto error = Form<T>::read(member, map[key] = T())) return error;
        }
        return std::nullopt;
    }
    static void write(const std::map<std::string, T, Order>& map, JsonSink& sink) {
        sink.begin_object();
        for (const auto& [key, member] : map) {
            sink.key(key);
            Form<T>::write(member, sink);
        }
        sink.end_object();
    }
    static Json schema(Json& definitions) {
        return typed_schema("object", "additionalProperties", Form<T>::schema(definitions));
    }
};

template <class First, class Second>
struct Form<std::pair<First, Second>> {
    static ReadOutcome read(const Json& json, std::pair<First, Second>& pair) {
        if (!json.is_array()) return invalid_type(json, "a tuple of size 2");
        // Checked before the items are indexed, so neither access can run past the end.
        if (json.items().size() != 2) return invalid_length(json, "a tuple of size 2");
        if (auto error = Form<First>::read(json.items()[0], pair.first)) return error;
        return Form<Second>::read(json.items()[1], pair.second);
    }
    static void write(const std::pair<First, Second>& pair, JsonSink& sink) {
        sink.begin_array();
        Form<First>::write(pair.first, sink);
        Form<Second>::write(pair.second, sink);
        sink.end_array();
    }
    static Json schema(Json& definitions) {
        // Computed in a statement of its own because the order in which arguments are evaluated is
        // unspecified. This way the first type's definitions are always added before the second's.
        const Json first = Form<First>::schema(definitions);
        return pair_schema(first, Form<Second>::schema(definitions));
    }
};

template <class T>
const RecordLayout& layout_of() {
    // Built on first use, once even with several threads, and kept until the program ends, so
    // references to it stay valid. Codecs hold only function pointers and do not need the layout
    // while it is built, which lets a record contain a list of its own kind.
    static const RecordLayout layout = T::record().layout();
    return layout;
}

template <HasRecord T>
struct Form<T> {
    static ReadOutcome read(const Json& json, T& record) { return layout_of<T>().read(json, &record); }
    static void write(const T& record, JsonSink& sink) { layout_of<T>().write(&record, sink); }
    static Json schema(Json& definitions) { return schema_reference(layout_of<T>(), definitions); }
};

// Erases the type: the captureless lambdas become plain function pointers that cast the void
// pointer back. The caller must therefore pair a codec with an object of exactly that T, since
// nothing checks it at run time.
template <class T>
constexpr Codec make_codec() {
    Codec codec{
        .read = [](const Json& json, void* object) { return Form<T>::read(json, *static_cast<T*>(object)); },
        .write = [](const void* object,
                    JsonSink& sink) { Form<T>::write(*static_cast<const T*>(object), sink); },
        .schema = Form<T>::schema,
        .is_none = nullptr,
    };
    // Only optionals get this pointer. FieldLayout::is_required reads its absence as "not an
    // optional", so setting it for another type would make that type's fields optional in objects.
    if constexpr (is_instance<T, std::optional>) {
        codec.is_none = [](const void* object) { return !static_cast<const T*>(object)->has_value(); };
    }
    return codec;
}

// One constant per type with static storage, so a FieldLayout can keep a pointer to it.
template <class T>
inline constexpr Codec codec_of = make_codec<T>();

template <class T>
const T& blank() {
    static const T object{};
    return object;
}

// The distance in bytes from the start of one object to a part of it. The part must lie inside
// that very object, not in a copy. In a struct of an int64_t followed by an int32_t, the second
// member gives 8.
size_t offset_in(const auto& whole, const auto& part) {
    return static_cast<size_t>(reinterpret_cast<const char*>(&part) - reinterpret_cast<const char*>(&whole));
}

}  // namespace korvalune::detail
