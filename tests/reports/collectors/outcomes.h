/*
 * Lets collector tests show and compare errors as text. GoogleTest finds PrintTo by
 * argument-dependent lookup, so it stands outside the test namespace.
 */
#pragma once

#include "reports/collectors/collector_error.h"
#include "support/results.h"

namespace korvalune {

inline void PrintTo(const CollectorError& error, std::ostream* stream) {
    *stream << error.text();
}

namespace test {

// Success has a text too, so one matcher can accept both outcomes.
template <class T>
std::string error_of(const Collected<T>& result) {
    return result ? "(no error)" : result.error().text();
}

inline std::string repeated(std::string_view text, size_t times) {
    std::string whole;
    for (size_t count = 0; count < times; ++count) {
        whole += text;
    }
    return whole;
}

}  // namespace test
}  // namespace korvalune
