#pragma once

#include <functional>
#include <tuple>

#include "base/record.h"
#include "commands/app_state.h"

namespace korvalune {

/// One row of the command table: what the page may invoke by name.
struct Command {
    enum class Runs { InPool, OnCaller };

    std::string_view name;
    /// From the argument object to the answer's JSON text.
    std::function<Result<std::string>(AppState&, const Json&)> handler;
    Runs runs = Runs::InPool;

    /// For a short command that runs on the main thread, in the order of its call.
    Command on_caller() const { return {name, handler, Runs::OnCaller}; }
};

using Commands = std::vector<Command>;

namespace detail {

template <class T>
Result<T> read_argument(std::string_view command, const Json& arguments, std::string_view key) {
    const bool is_missing = arguments.find(key) == nullptr && !is_instance<T, std::optional>;
    Result<T> value = is_missing ? Result<T>(fail("command {} missing required key {}", command, key))
                                 : from_json<T>(arguments[key]);
    if (!value) return fail("invalid args `{}` for command `{}`: {}", key, command, value.error());
    return value;
}

template <class Value>
Result<std::string> answer_text(const Value& value) {
    if constexpr (!is_instance<Value, Result>) {
        return to_json_text(value);
    } else if (!value) {
        return fail(value.error());
    } else if constexpr (std::is_void_v<typename Value::value_type>) {
        return std::string("null");
    } else {
        return to_json_text(*value);
    }
}

/// Reads the arguments from left to right, and calls `call` with them unless one of them is refused.
template <class... Parameters, class Call, class... Keys>
Result<std::string> call_with_arguments([[maybe_unused]] std::string_view command, const Json& arguments,
                                        Call call, Keys... keys) {
    static_assert(sizeof...(Parameters) == sizeof...(Keys), "give one key for each argument");
    std::tuple<Result<std::decay_t<Parameters>>...> values{
        read_argument<std::decay_t<Parameters>>(command, arguments, keys)...};
    return std::apply(
        [&](auto&... value) -> Result<std::string> {
            for (const std::string* error :
                 std::initializer_list<const std::string*>{value ? nullptr : &value.error()...}) {
                if (error != nullptr) return fail(*error);
            }
            return answer_text(call(std::move(*value)...));
        },
        values);
}

template <class Service>
concept CommandService = std::same_as<Service, AppState> || std::same_as<Service, Database>;

}  // namespace detail

/// The row for a function, with the key of each of its arguments:
///
///     Result<std::string> start_scan(AppState&, const std::string& project_id, const std::string& keyword);
///     command("start_scan", start_scan, "projectId", "keyword")
///
/// The function first takes the AppState, or just the Database. It answers a Result, or a plain value if it
/// cannot fail. Arguments and answers are of any type that a record's field can have.
template <class Answer, detail::CommandService Service, class... Parameters, class... Keys>
Command command(std::string_view name, Answer (*function)(Service&, Parameters...), Keys... keys) {
    return {name, [=](AppState& app, const Json& arguments) {
                const auto call = [&](auto&&... values) {
                    return function(std::get<Service&>(std::tie(app, app.db)), std::move(values)...);
                };
                return detail::call_with_arguments<Parameters...>(name, arguments, call, keys...);
            }};
}

}  // namespace korvalune
