#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/enumeration.h"
#include "base/json_sink.h"

/// The untyped half of "base/record.h". The work is done here, once, so that a record costs little to
/// compile.
namespace korvalune::detail {

struct ReadError {
    std::string message;
    size_t source_offset;
};

/// None when reading went well.
using ReadOutcome = std::optional<ReadError>;

/// How to read, write and describe the objects of one type. Schemas of named types go into `definitions`.
struct Codec {
    ReadOutcome (*read)(const Json& json, void* object);
    void (*write)(const void* object, JsonSink& sink);
    Json (*schema)(Json& definitions);
    /// Only for optional types.
    bool (*is_none)(const void* object);
};

struct FieldLayout {
    std::string_view name;
    size_t offset;
    const Codec* codec;
    std::string_view description = {};
    bool defaulted = false;
    bool omitted_when_none = false;

    bool is_required() const { return !defaulted && codec->is_none == nullptr; }
};

struct RecordLayout {
    std::string_view name;
    std::vector<FieldLayout> fields;
    /// A default-constructed record.
    const void* blank;
    std::string_view description = {};
    bool denies_unknown_keys = false;
    bool reads_bare_text = false;

    ReadOutcome read(const Json& json, void* record) const;
    void write(const void* record, JsonSink& sink) const;
    Json schema(Json& definitions) const;
    Json root_schema() const;
};

ReadError invalid_type(const Json& json, std::string_view expected);
ReadError invalid_length(const Json& array, std::string_view expected);
ReadError invalid_integer(const Json& json, bool is_signed, size_t bytes);
ReadOutcome read_word(const Json& json, const Enumeration& enumeration, size_t& index);

Json typed_schema(std::string_view type, std::string_view key = {}, const Json& value = {});
Json integer_schema(bool is_signed, size_t bytes);
Json nullable_schema(Json schema);
Json pair_schema(const Json& first, const Json& second);
Json schema_reference(const RecordLayout& record, Json& definitions);
Json schema_reference(const Enumeration& enumeration, Json& definitions);

}  // namespace korvalune::detail
