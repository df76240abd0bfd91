#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include <fmt/core.h>
#include <tl/expected.hpp>

namespace korvalune {

/// A value, or why there is none. The error is by default the text that the user sees.
template <class T = void, class Error = std::string>
class [[nodiscard]] Result : public tl::expected<T, Error> {
public:
    using tl::expected<T, Error>::expected;
};

/// A failed Result of any value type: `return fail("Scan not found");`
inline tl::unexpected<std::string> fail(std::string message) {
    return tl::unexpected<std::string>(std::move(message));
}

template <class First, class... Rest>
tl::unexpected<std::string> fail(fmt::format_string<First, Rest...> pattern, First&& first, Rest&&... rest) {
    return fail(fmt::format(pattern, std::forward<First>(first), std::forward<Rest>(rest)...));
}

/// A failed Result whose error is not a text.
template <class Error>
tl::unexpected<Error> fail_with(Error error) {
    return tl::unexpected<Error>(std::move(error));
}

/// The same outcome, with an error put into a pattern: `explain(read_file(path), "Failed to read: {}")`.
template <class T>
Result<T> explain(Result<T> result, fmt::format_string<const std::string&> pattern) {
    if (!result) return fail(pattern, std::as_const(result.error()));
    return result;
}

/// For a value that one can do without, whatever kept it away.
template <class T, class Error>
std::optional<T> if_present(Result<T, Error> result) {
    return result ? std::optional<T>(std::move(*result)) : std::nullopt;
}

namespace detail {

template <class T, class Error>
T take_value(Result<T, Error>& result) {
    if constexpr (!std::is_void_v<T>) return std::move(*result);
}

}  // namespace detail
}  // namespace korvalune

/// The value of a Result; on an error, returns that error from the enclosing function.
#define TRY(...)                                                             \
    __extension__({                                                          \
        auto tried = (__VA_ARGS__);                                          \
        if (!tried) return ::korvalune::fail_with(std::move(tried.error())); \
        ::korvalune::detail::take_value(tried);                              \
    })
