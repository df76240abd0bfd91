#pragma once

#include <ostream>
#include <stdexcept>

#include <gmock/gmock.h>

#include "base/json.h"
#include "base/result.h"

namespace korvalune {

inline void PrintTo(const Json& json, std::ostream* stream) {
    *stream << json.dump();
}

namespace test {

/// The value of a Result. An error ends the test, with its text.
template <class T, class Error>
T must(Result<T, Error> result) {
    if (!result) throw std::runtime_error("unexpected error: " + testing::PrintToString(result.error()));
    return detail::take_value(result);
}

/// The error text of a Result, in a form that no expectation of an error matches when there is none.
template <class T>
std::string error_of(const Result<T>& result) {
    return result ? "(no error)" : result.error();
}

inline Json json(std::string_view text) {
    return must(Json::parse(text));
}

/// Expects `Json::parse` to read the text into the value, with the same source offsets, or to refuse it with
/// the same words, as nlohmann alone does.
void expect_read_as_by_nlohmann(const std::string& text);

/// Waits until `condition` holds; false if it has not within a minute.
bool eventually(const std::function<bool()>& condition);

}  // namespace test
}  // namespace korvalune
