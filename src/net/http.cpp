/*
 * Helpers for reading an HTTP answer: header look-up, status wording and redirect targets. They
 * work on data already held and do no network access.
 */
#include "net/http.h"

#include <algorithm>

#include <boost/beast/http/status.hpp>

#include "base/text.h"

namespace korvalune {

std::optional<std::string> find_header(const HttpHeaders& headers, std::string_view name) {
    for (const auto& [key, value] : headers) {
        if (equals_ignoring_ascii_case(key, name)) return value;
    }
    return std::nullopt;
}

std::string_view reason_phrase(int status) {
    namespace http = boost::beast::http;
    // A number outside the library's table, a negative one included, becomes `unknown`, so the
    // result is empty and `describe_status` supplies its own placeholder.
    const http::status known = http::int_to_status(static_cast<unsigned>(status));
    if (known == http::status::unknown) return {};
    const auto phrase = http::obsolete_reason(known);
    return {phrase.data(), phrase.size()};
}

std::string describe_status(int status) {
    const std::string_view phrase = reason_phrase(status);
    return fmt::format("{} {}", status, phrase.empty() ? "<unknown status code>" : phrase);
}

bool HttpResponse::is_redirect() const {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

std::optional<std::string> HttpResponse::location() const {
    const std::optional<std::string> value = find_header(headers, "Location");
    // A byte of 0x80 or more fails this test whether `char` is signed or not. One such byte
    // discards the whole value, not just that character.
    const auto is_visible = [](char c) { return (c >= ' ' && c <= '~') || c == '\t'; };
    return value && std::ranges::all_of(*value, is_visible) ? value : std::nullopt;
}

}  // namespace korvalune
