#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"

/// The inside of the JSON layer: records, free values and the parser all pour into one of these sinks.
namespace korvalune {

/// Compact JSON text that a writer made, kept to be written again as it stands: much faster than writing the
/// value that it holds. Copies share the text.
struct WrittenJson {
    explicit WrittenJson(std::string json = "null")
        : text(std::make_shared<const std::string>(std::move(json))) {}

    std::shared_ptr<const std::string> text;

    bool operator==(const WrittenJson& other) const { return *text == *other.text; }
};

/// Receives one JSON value, piece by piece. Inside an object every value follows its `key`.
class JsonSink {
public:
    virtual ~JsonSink() = default;

    /// Null, a boolean or a number.
    virtual void scalar(const Json& value) = 0;
    /// The same, for a sink that can take them without a free value in between.
    virtual void null() { scalar(nullptr); }
    virtual void flag(bool value) { scalar(value); }
    virtual void integer(int64_t value) { scalar(value); }
    virtual void number(double value) { scalar(value); }
    virtual void text(std::string_view value) = 0;
    virtual void begin_array() = 0;
    virtual void end_array() = 0;
    virtual void begin_object() = 0;
    virtual void key(std::string_view name) = 0;
    virtual void end_object() = 0;
    /// Compact JSON text that a writer made. Parsed and poured in, unless the sink can take it as it stands.
    virtual void written(std::string_view json);

    void value(const Json& value);
};

/// Writes JSON text, keys in the order given.
class JsonTextWriter final : public JsonSink {
public:
    explicit JsonTextWriter(JsonLayout layout = JsonLayout::Compact) : layout_(layout) {}

    void scalar(const Json& value) override;
    void null() override;
    void flag(bool value) override;
    void integer(int64_t value) override;
    void number(double value) override;
    void text(std::string_view value) override;
    void begin_array() override { open('['); }
    void end_array() override { close(']'); }
    void begin_object() override { open('{'); }
    void key(std::string_view name) override;
    void end_object() override { close('}'); }
    void written(std::string_view json) override;

    std::string take() { return std::move(output_); }

private:
    enum class Position { AtValue, FirstInContainer, AfterValue };

    void begin_value();
    void break_line();
    void open(char bracket);
    void close(char bracket);

    JsonLayout layout_;
    std::string output_;
    size_t depth_ = 0;
    Position position_ = Position::AtValue;
};

/// Builds a free value.
class JsonTreeBuilder final : public JsonSink {
public:
    explicit JsonTreeBuilder(RepeatedKeys repeated = RepeatedKeys::LastWins) : repeated_(repeated) {}

    void scalar(const Json& value) override { add(value); }
    void text(std::string_view value) override { add(value); }
    void begin_array() override { open_.push_back(Json::array()); }
    void end_array() override { close(); }
    void begin_object() override { open_.push_back(Json::object()); }
    void key(std::string_view name) override;
    void end_object() override;

    size_t depth() const { return open_.size(); }
    /// Values completed from now on end at this offset of the source text.
    void set_source_offset(size_t offset) { source_offset_ = static_cast<uint32_t>(offset); }
    Json take() { return std::move(root_); }

private:
    void add(Json value);
    void close();

    RepeatedKeys repeated_;
    std::vector<Json> open_;
    Json root_;
    uint32_t source_offset_ = 0;
};

/// `Json::parse` by nlohmann alone, which reads what the quicker reader gives up on and words the errors: for
/// tests that hold the two to the same values.
Result<Json> parse_json_thoroughly(std::string_view text, RepeatedKeys repeated = RepeatedKeys::LastWins);

/// " at line {} column {}" for the byte before `offset`.
std::string describe_position(std::string_view text, size_t offset);

}  // namespace korvalune
