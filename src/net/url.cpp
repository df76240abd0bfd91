#include "net/url.h"

#include <algorithm>
#include <memory>

#include <arpa/inet.h>
#include <curl/curl.h>
#include <unicode/bytestream.h>
#include <unicode/idna.h>

#include "base/numbers.h"
#include "base/text.h"

namespace korvalune {
namespace {

std::string escape_unless(std::string_view text, bool (*is_kept)(unsigned char)) {
    std::string escaped;
    for (const unsigned char byte : text) {
        escaped += is_kept(byte) ? std::string(1, static_cast<char>(byte)) : fmt::format("%{:02X}", byte);
    }
    return escaped;
}

/// Drops and escapes what a browser does before it looks at a URL's structure.
std::string tidy(std::string_view text) {
    const auto is_padding = [](unsigned char byte) { return byte <= ' '; };
    while (!text.empty() && is_padding(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_padding(text.back()))
        text.remove_suffix(1);
    std::string tidied(text);
    std::erase_if(tidied, [](char c) { return c == '\t' || c == '\n' || c == '\r'; });
    std::replace(tidied.begin(), tidied.begin() + std::min(tidied.find_first_of("?#"), tidied.size()), '\\',
                 '/');
    return escape_unless(tidied, [](unsigned char byte) {
        return byte > ' ' && byte < 0x7f && byte != '"' && byte != '<' && byte != '>';
    });
}

std::optional<std::string> scheme_of(std::string_view text) {
    const size_t colon = text.find(':');
    if (colon == text.npos || !is_ascii_letter(text[0])) return std::nullopt;
    const std::string_view scheme = text.substr(0, colon);
    const auto fits = [](char c) { return is_ascii_letter_or_digit(c) || c == '+' || c == '-' || c == '.'; };
    if (!std::ranges::all_of(scheme, fits)) return std::nullopt;
    return to_ascii_lower(scheme);
}

/// Cuts `text` at the first `mark`, and answers what followed it.
std::optional<std::string> cut_at(std::string& text, char mark) {
    const size_t position = text.find(mark);
    if (position == text.npos) return std::nullopt;
    std::string rest = text.substr(position + 1);
    text.resize(position);
    return rest;
}

Result<std::string> domain_to_ascii(std::string_view domain) {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::IDNA> idna(icu::IDNA::createUTS46Instance(
        UIDNA_NONTRANSITIONAL_TO_ASCII | UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ, status));
    std::string ascii;
    icu::StringByteSink sink(&ascii);
    icu::IDNAInfo info;
    if (idna) idna->nameToASCII_UTF8(domain, sink, info, status);
    // Browsers accept these, and real hosts have them.
    constexpr uint32_t tolerated =
        UIDNA_ERROR_LEADING_HYPHEN | UIDNA_ERROR_TRAILING_HYPHEN | UIDNA_ERROR_HYPHEN_3_4;
    if (U_FAILURE(status) || (info.getErrors() & ~tolerated))
        return fail("invalid international domain name");
    const auto fits = [](char c) { return is_ascii_letter_or_digit(c) || c == '-' || c == '.' || c == '_'; };
    if (!std::ranges::all_of(ascii, fits)) return fail("invalid domain character");
    return ascii;
}

bool ends_in_number(std::string_view domain) {
    const std::string_view label = split(domain, ".").back();
    const bool is_hexadecimal = label.starts_with("0x");
    return !label.empty() && label.find_first_not_of(is_hexadecimal ? "0123456789abcdef" : "0123456789",
                                                     is_hexadecimal ? 2 : 0) == label.npos;
}

Result<std::string> normalize_host(std::string_view host) {
    if (host.empty()) return fail("empty host");
    if (host.starts_with('[') && host.ends_with(']')) {
        const std::optional<IpAddress> address = IpAddress::parse(host.substr(1, host.size() - 2));
        if (!address || !address->is_v6()) return fail("invalid IPv6 address");
        return fmt::format("[{}]", address->text());
    }
    const std::string domain = TRY(domain_to_ascii(percent_decode(host)));
    const std::string undotted = domain.substr(0, domain.size() - domain.ends_with('.'));
    if (!ends_in_number(undotted)) return domain;
    in_addr address{};
    char dotted[INET_ADDRSTRLEN];
    if (::inet_aton(undotted.c_str(), &address) == 0) return fail("invalid IPv4 address");
    return ::inet_ntop(AF_INET, &address, dotted, sizeof dotted);
}

std::optional<std::string> part_of(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK) return std::nullopt;
    const std::unique_ptr<char, decltype(&curl_free)> owner(text, curl_free);
    return text;
}

}  // namespace

Result<Url> Url::parse(std::string_view text) {
    std::string rest = tidy(text);
    Url url;
    url.fragment_ = cut_at(rest, '#');
    url.query_ = cut_at(rest, '?');
    url.scheme_ = scheme_of(rest).value_or("");
    if (url.scheme_.empty()) return fail("relative URL without a base");
    rest.erase(0, url.scheme_.size() + 1);
    if (url.is_http()) {
        TRY(url.read_authority_and_path(rest.erase(0, rest.find_first_not_of('/'))));
    } else {
        url.path_ = std::move(rest);
    }
    return url;
}

Result<> Url::read_authority_and_path(const std::string& text) {
    if (text.empty()) return fail("empty host");
    const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), curl_url_cleanup);
    const CURLUcode code = curl_url_set(parsed.get(), CURLUPART_URL, (scheme_ + "://" + text).c_str(), 0);
    if (code != CURLUE_OK) return fail(curl_url_strerror(code));

    host_ = TRY(normalize_host(part_of(parsed.get(), CURLUPART_HOST).value_or("")));
    userinfo_ = part_of(parsed.get(), CURLUPART_USER).value_or("");
    const std::string password = part_of(parsed.get(), CURLUPART_PASSWORD).value_or("");
    if (!password.empty()) userinfo_ += ":" + password;
    const auto port = parse_number<uint16_t>(part_of(parsed.get(), CURLUPART_PORT).value_or(""));
    if (port != port_or_default()) port_ = port;
    path_ = part_of(parsed.get(), CURLUPART_PATH).value_or("/");
    return {};
}

Result<Url> Url::join(std::string_view reference) const {
    const std::string tidied = tidy(reference);
    if (scheme_of(tidied) || !is_http()) return parse(tidied);
    if (tidied.starts_with("//")) return parse(scheme_ + ":" + tidied);

    std::string base = scheme_and_authority();
    if (tidied.empty() || tidied.starts_with('#')) {
        base += query_ ? path_ + "?" + *query_ : path_;
    } else if (tidied.starts_with('?')) {
        base += path_;
    } else if (!tidied.starts_with('/')) {
        base += path_.substr(0, path_.rfind('/') + 1);
    }
    return parse(base + tidied);
}

Result<Url> Url::with_host(std::string_view host) const {
    if (!is_http()) return fail("URL has no host");
    Url changed = *this;
    changed.host_ = TRY(normalize_host(host));
    return changed;
}

std::string Url::scheme_and_authority() const {
    if (!is_http()) return scheme_ + ":";
    return has_userinfo() ? origin().insert(scheme_.size() + 3, userinfo_ + "@") : origin();
}

std::string Url::text() const {
    std::string text = scheme_and_authority() + path_;
    if (query_) text += "?" + *query_;
    if (fragment_) text += "#" + *fragment_;
    return text;
}

std::string Url::origin() const {
    return fmt::format("{}://{}{}", scheme_, host_, port_ ? fmt::format(":{}", *port_) : "");
}

std::optional<IpAddress> Url::ip_address() const {
    return IpAddress::parse(host_.starts_with('[') ? host_.substr(1, host_.size() - 2) : host_);
}

std::vector<std::pair<std::string, std::string>> Url::query_pairs() const {
    std::vector<std::pair<std::string, std::string>> pairs;
    if (!query_) return pairs;
    for (const std::string_view piece : split(*query_, "&")) {
        if (piece.empty()) continue;
        std::string name(piece);
        const std::string value = cut_at(name, '=').value_or("");
        pairs.emplace_back(repair_utf8(form_decode(name)), repair_utf8(form_decode(value)));
    }
    return pairs;
}

std::string without_password(std::string_view url) {
    // Read as a browser reads it, so that nothing it takes for the password stays; the URL need not parse.
    const size_t begin =
        std::ranges::find_if(url, [](unsigned char byte) { return byte > ' '; }) - url.begin();
    const size_t colon = url.find(':', begin);
    if (!scheme_of(url.substr(begin)) || colon == url.npos) return std::string(url);
    const size_t start = std::min(url.find_first_not_of("/\\", colon + 1), url.size());
    const std::string_view authority = url.substr(start, url.find_first_of("/\\?#", start) - start);
    const size_t at = authority.rfind('@');
    const size_t password = authority.substr(0, at == url.npos ? 0 : at).find(':');
    if (password == url.npos) return std::string(url);
    return std::string(url.substr(0, start + password)).append(url.substr(start + at));
}

std::string percent_encode(std::string_view text) {
    return escape_unless(text, [](unsigned char byte) {
        return is_ascii_letter_or_digit(byte) || byte == '-' || byte == '.' || byte == '_' || byte == '~';
    });
}

std::string percent_decode(std::string_view text) {
    std::string decoded;
    while (!text.empty()) {
        unsigned char byte = 0;
        const bool is_escape =
            text.size() >= 3 && text[0] == '%' &&
            std::from_chars(text.data() + 1, text.data() + 3, byte, 16).ptr == text.data() + 3;
        decoded += is_escape ? static_cast<char>(byte) : text[0];
        text.remove_prefix(is_escape ? 3 : 1);
    }
    return decoded;
}

std::string form_decode(std::string_view text) {
    return percent_decode(replace_all(text, "+", " "));
}

}  // namespace korvalune
