#pragma once

#include "base/json.h"
#include "base/record_codecs.h"

/// One field list gives a record its JSON reader, its writer and its JSON Schema:
///
///     struct Place {
///         std::string name;
///         std::optional<double> rating;
///         int zoom = 14;
///
///         static Record<Place> record();
///     };
///
///     Record<Place> Place::record() {
///         return {"Place", {
///             field("name", &Place::name).described("As shown on the map."),
///             field("rating", &Place::rating),
///             field("zoom", &Place::zoom).defaulted(),
///         }};
///     }
///
/// A field is a bool, an integer, a double, a std::string, a Json, an enumeration ("base/enumeration.h"), a
/// record, or a std::optional, vector, pair or string-keyed map of those. Its key is required unless it is
/// optional or defaulted. An optional optional tells an absent key (outer none) from null (inner none).
///
/// The reader skips unknown keys, and refuses repeated keys, wrong kinds and integers out of range. It also
/// takes a record as an array of its field values.
namespace korvalune {

template <class Owner>
struct Field {
    detail::FieldLayout layout;

    /// An absent key leaves the member as the record's initialiser set it.
    Field defaulted() {
        layout.defaulted = true;
        return *this;
    }
    /// For an optional member: write no key in place of null.
    Field omitted_when_none() {
        layout.omitted_when_none = true;
        return *this;
    }
    /// For the JSON Schema. Like every name here, the text must outlive the program's use of it.
    Field described(std::string_view description) {
        layout.description = description;
        return *this;
    }
};

template <class Owner, class Member>
Field<Owner> field(std::string_view name, Member Owner::*member) {
    const Owner& blank = detail::blank<Owner>();
    return {{name, detail::offset_in(blank, blank.*member), &detail::codec_of<Member>}};
}

template <class T>
class Record {
public:
    Record(std::string_view name, std::initializer_list<Field<T>> fields)
        : layout_{name, {}, &detail::blank<T>()} {
        for (const Field<T>& field : fields) {
            layout_.fields.push_back(field.layout);
        }
    }

    /// For a derived record: the fields of its base, followed by its own.
    template <class Base>
    Record(std::string_view name, const Record<Base>& base, std::initializer_list<Field<T>> fields)
        : Record(name, fields) {
        const T& blank = detail::blank<T>();
        std::vector<detail::FieldLayout> inherited = base.layout().fields;
        for (detail::FieldLayout& field : inherited) {
            field.offset += detail::offset_in(blank, static_cast<const Base&>(blank));
        }
        layout_.fields.insert(layout_.fields.begin(), inherited.begin(), inherited.end());
    }

    Record denying_unknown_keys() const {
        Record changed = *this;
        changed.layout_.denies_unknown_keys = true;
        return changed;
    }
    /// A bare text reads as a record with only its first field set.
    Record also_from_bare_text() const {
        Record changed = *this;
        changed.layout_.reads_bare_text = true;
        return changed;
    }
    Record described(std::string_view description) const {
        Record changed = *this;
        changed.layout_.description = description;
        return changed;
    }

    const detail::RecordLayout& layout() const { return layout_; }

private:
    detail::RecordLayout layout_;
};

/// Compact text, in which records keep their declared order. For byte order use `Json(value).dump()`.
template <class T>
std::string to_json_text(const T& value) {
    JsonTextWriter writer;
    detail::Form<T>::write(value, writer);
    return writer.take();
}

template <detail::Composite T>
Json::Json(const T& value) {
    JsonTreeBuilder tree;
    detail::Form<T>::write(value, tree);
    *this = tree.take();
}

template <class T>
Result<T> from_json(const Json& json) {
    T value{};
    if (auto error = detail::Form<T>::read(json, value)) return fail(std::move(error->message));
    return Result<T>(tl::in_place, std::move(value));
}

/// Errors end with the line and column.
template <class T>
Result<T> from_json_text(std::string_view text) {
    const Json json = TRY(Json::parse(text, RepeatedKeys::Keep));
    T value{};
    if (auto error = detail::Form<T>::read(json, value)) {
        return fail(error->message + describe_position(text, error->source_offset));
    }
    return Result<T>(tl::in_place, std::move(value));
}

/// JSON Schema 2020-12 of a record, with the records and enumerations that it holds under "$defs".
template <class T>
Json json_schema() {
    return detail::layout_of<T>().root_schema();
}

}  // namespace korvalune
