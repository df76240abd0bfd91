#pragma once

#include "base/result.h"

namespace korvalune {

struct BrowserError {
    enum class Kind {
        Refused,   ///< Chrome works, and answered that it could not do this.
        TimedOut,  ///< No answer by the deadline.
        Gone,      ///< Chrome, or the page's process, has ended.
        Stopped,
        ScriptThrew,  ///< The message is the exception's description.
        NoValue,      ///< A script's result has no JSON form; the message is "type=…, description=…".
        Blocked,  ///< A confined page was led where its guard refused to go; the message is "URL: reason".
    };

    Kind kind;
    std::string message;

    bool is_crash_or_hang() const { return kind == Kind::TimedOut || kind == Kind::Gone; }
};

template <class T = void>
using BrowserResult = Result<T, BrowserError>;

}  // namespace korvalune
