#pragma once

#include <concepts>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/result.h"

namespace korvalune {

enum class JsonLayout { Compact, Indented };

/// Keep is for the record reader, which must see a repeated key to refuse it.
enum class RepeatedKeys { LastWins, Keep };

namespace detail {

template <class T, template <class...> class Template>
inline constexpr bool is_instance = false;
template <template <class...> class Template, class... Arguments>
inline constexpr bool is_instance<Template<Arguments...>, Template> = true;

template <class T>
concept HasRecord = requires {
    T::record();
};

template <class T>
concept Composite = std::is_enum_v<T> || is_instance<T, std::optional> || is_instance<T, std::vector> ||
    is_instance<T, std::map> || is_instance<T, std::pair> || HasRecord<T>;

}  // namespace detail

/// A free JSON value. Its objects keep their keys in byte order; for declared order see "base/record.h".
///
///     Json::object({{"scan_id", id}, {"rank", optional_rank}, {"project", project}})
///
/// Reading never fails: `reply["tasks"][0]["cost"].as_number()` is none if any step is missing.
class Json {
public:
    using Array = std::vector<Json>;
    using Member = std::pair<std::string, Json>;
    using Members = std::vector<Member>;

    /// Deeper text is refused, so that nothing that walks a value can exhaust the stack.
    static constexpr size_t max_depth = 128;

    // Written out rather than defaulted: beside the member initialiser below, clang takes a defaulted one as
    // not yet usable while the class is being read, and keeps that answer for every later use.
    Json() {}
    Json(std::nullptr_t) {}
    Json(std::nullopt_t) {}
    Json(double number) : value_(number) {}
    Json(const char* text) : value_(std::string(text)) {}
    Json(std::string_view text) : value_(std::string(text)) {}
    Json(std::string text) : value_(std::move(text)) {}
    Json(Array items) : value_(std::move(items)) {}

    template <std::integral Integer>
    Json(Integer number) {
        if constexpr (std::same_as<Integer, bool>) {
            value_ = number;
        } else if (std::in_range<int64_t>(number)) {
            value_ = static_cast<int64_t>(number);
        } else {
            value_ = static_cast<uint64_t>(number);
        }
    }

    /// From a record, an enumeration, or an optional, list, map or pair. Needs "base/record.h".
    template <detail::Composite T>
    Json(const T& value);

    static Json array(Array items = {}) { return Json(std::move(items)); }
    static Json object(Members members = {});
    static Result<Json> parse(std::string_view text, RepeatedKeys repeated = RepeatedKeys::LastWins);

    /// Floats get their shortest form and non-finite ones become null; broken UTF-8 is repaired.
    std::string dump(JsonLayout layout = JsonLayout::Compact) const;

    bool is_null() const { return std::holds_alternative<std::monostate>(value_); }
    bool is_array() const { return std::holds_alternative<Array>(value_); }
    bool is_object() const { return std::holds_alternative<Members>(value_); }

    std::optional<bool> as_bool() const;
    /// Only for a number written without fraction or exponent.
    std::optional<int64_t> as_integer() const;
    std::optional<uint64_t> as_unsigned() const;
    /// For any number.
    std::optional<double> as_number() const;
    /// A view into this value.
    std::optional<std::string_view> as_text() const;

    /// Empty for a value of another kind.
    const Array& items() const;
    const Members& members() const;

    /// A key that this object holds more than once, which only text parsed with `RepeatedKeys::Keep` can.
    std::optional<std::string_view> repeated_key() const;

    /// The member, or nullptr: tells an absent key from a null value. The first of repeated ones.
    const Json* find(std::string_view key) const;
    /// The member or item; null when there is none.
    const Json& operator[](std::string_view key) const;
    const Json& operator[](size_t index) const;

    /// These first turn a value of another kind into an empty object or array.
    void set(std::string_view key, Json value);
    void push_back(Json value);
    void erase(std::string_view key);

    /// Where a parsed value ended in its text.
    size_t source_offset() const { return source_offset_; }

    bool operator==(const Json& other) const;

private:
    friend class JsonTreeBuilder;

    void sort_members(RepeatedKeys repeated);

    /// uint64_t only holds what int64_t cannot, so equal integers are equal values.
    std::variant<std::monostate, bool, int64_t, uint64_t, double, std::string, Array, Members> value_;
    uint32_t source_offset_ = 0;
};

}  // namespace korvalune
