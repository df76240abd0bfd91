/*
 * Builds the JSON Schema of a record from the same layout that reads and writes it. Each field's
 * codec supplies the schema of its type, and named records and enumerations are put into a shared
 * definitions object and referred to by name. root_schema starts with empty definitions, lets the
 * descent fill them and attaches them at the end. Since records and enumerations share that
 * object, a name must be unique across both.
 */
#include "base/record_layout.h"

namespace korvalune::detail {
namespace {

Json with_description(Json schema, std::string_view description) {
    if (!description.empty()) schema.set("description", description);
    return schema;
}

Json reference_to(std::string_view name) {
    // The name is inserted as it is and has to equal the key used in definitions.
    return Json::object({{"$ref", fmt::format("#/$defs/{}", name)}});
}

Json field_schema(const FieldLayout& field, const void* blank_record, Json& definitions) {
    // For a named type the codec returns only a reference, so the field's description sits beside
    // it and leaves the type's own alone.
    Json schema = with_description(field.codec->schema(definitions), field.description);
    if (field.defaulted) {
        JsonTreeBuilder value;
        // The default is what the codec writes for the blank record's field, so it has the same
        // form as in written JSON.
        field.codec->write(static_cast<const char*>(blank_record) + field.offset, value);
        schema.set("default", value.take());
    }
    return schema;
}

Json words_schema(const Enumeration& enumeration) {
    const auto& words = enumeration.words;
    if (enumeration.word_descriptions.empty()) {
        return typed_schema("string", "enum", Json::Array(words.begin(), words.end()));
    }
    Json choices;
    for (size_t index = 0; index < words.size(); ++index) {
        // Each word becomes a schema of its own, as an enum list has no place for descriptions.
        // There must be one description per word, or at() throws.
        const Json choice = typed_schema("string", "const", words[index]);
        choices.push_back(with_description(choice, enumeration.word_descriptions.at(index)));
    }
    return Json::object({{"oneOf", choices}});
}

}  // namespace

Json RecordLayout::schema(Json& definitions) const {
    Json properties = Json::object();
    Json required;
    for (const FieldLayout& field : fields) {
        properties.set(field.name, field_schema(field, blank, definitions));
        if (field.is_required()) required.push_back(field.name);
    }
    Json schema = typed_schema("object", "properties", properties);
    // A default Json is null and turns into an array at the first push_back, so an empty list of
    // required fields is left out.
    if (!required.is_null()) schema.set("required", required);
    if (denies_unknown_keys) schema.set("additionalProperties", false);
    return schema;
}

Json RecordLayout::root_schema() const {
    Json definitions;
    // The root is written out in place. It also appears among the definitions only if some field
    // leads back to its own type.
    Json root = schema(definitions);
    root.set("$schema", "https://json-schema.org/draft/2020-12/schema");
    if (!definitions.is_null()) root.set("$defs", definitions);
    return root;
}

Json typed_schema(std::string_view type, std::string_view key, const Json& value) {
    Json schema = Json::object({{"type", type}});
    if (!key.empty()) schema.set(key, value);
    return schema;
}

Json integer_schema(bool is_signed, size_t bytes) {
    // An unsigned type of 4 bytes gives the format uint32 with a minimum of 0, a signed one of 8
    // bytes gives int64.
    Json schema = typed_schema("integer", "format", fmt::format("{}int{}", is_signed ? "" : "u", bytes * 8));
    if (!is_signed) schema.set("minimum", 0);
    return schema;
}

Json nullable_schema(Json schema) {
    if (schema.find("$ref") != nullptr)
        return Json::object({{"anyOf", Json::array({schema, typed_schema("null")})}});
    // Turns "string" into ["string", "null"]. A schema whose type is already a list, as from an
    // optional optional, stays as it is.
    if (schema["type"].as_text()) schema.set("type", Json::array({schema["type"], "null"}));
    return schema;
}

Json pair_schema(const Json& first, const Json& second) {
    return Json::object(
        {{"type", "array"}, {"prefixItems", Json::array({first, second})}, {"minItems", 2}, {"maxItems", 2}});
}

Json schema_reference(const RecordLayout& record, Json& definitions) {
    // The test is for the key alone, so the null placeholder counts as present and an inner
    // mention of the same record returns just a reference.
    if (definitions.find(record.name) == nullptr) {
        definitions.set(record.name, nullptr);  // Ends the descent of a record that holds its own kind.
        definitions.set(record.name, with_description(record.schema(definitions), record.description));
    }
    return reference_to(record.name);
}

Json schema_reference(const Enumeration& enumeration, Json& definitions) {
    // Needs no placeholder, since an enumeration refers to no other type. Repeated uses set the
    // same entry again.
    definitions.set(enumeration.name, with_description(words_schema(enumeration), enumeration.description));
    return reference_to(enumeration.name);
}

}  // namespace korvalune::detail
