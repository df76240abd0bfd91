#include "reports/collectors/website/page_audit.h"

#include <algorithm>

#include <re2/re2.h>

#include "base/numbers.h"
#include "base/text.h"
#include "reports/collectors/block_signature.h"
#include "reports/collectors/html/parse_page.h"

namespace korvalune {
namespace {

bool has_text(const std::optional<std::string>& value) {
    return value && !value->empty();
}

bool viewport_ok(const std::optional<std::string>& content) {
    static const RE2 zoom_limit(R"((?i)user-scalable\s*=\s*(?:no|0)|maximum-scale\s*=\s*([0-9]*\.?[0-9]+))");
    if (!content) return false;
    re2::StringPiece rest(*content);
    for (std::string maximum_scale; RE2::FindAndConsume(&rest, zoom_limit, &maximum_scale);) {
        if (parse_number<double>(maximum_scale).value_or(0) <= 1) return false;
    }
    return true;
}

bool is_local_business_type(const Json& type) {
    const std::string name = to_ascii_lower(type.as_text().value_or(""));
    return contains(name, "business") || name == "store" || name == "restaurant" ||
           name == "professionalservice";
}

bool node_is_local_business(const Json& node) {
    if (!node.is_object()) return std::ranges::any_of(node.items(), node_is_local_business);
    return is_local_business_type(node["@type"]) ||
           std::ranges::any_of(node["@type"].items(), is_local_business_type) ||
           std::ranges::any_of(node["@graph"].items(), node_is_local_business);
}

bool has_localbusiness_jsonld(const PageFacts& page) {
    return std::ranges::any_of(page.json_ld, [](const std::string& script) {
        const Result<Json> data = Json::parse(script);
        return data && node_is_local_business(*data);
    });
}

std::string digits_of(std::string_view text) {
    std::string digits;
    std::ranges::copy_if(text, std::back_inserter(digits), is_ascii_digit);
    return digits;
}

/// The runs of letters and digits, in lower case.
std::vector<std::string> normalized_tokens(std::string_view text) {
    std::vector<std::string> tokens(1);
    for (const char32_t character : decode_utf8(to_lower(text))) {
        if (is_letter_or_digit(character)) {
            append_utf8(tokens.back(), character);
        } else if (!tokens.back().empty()) {
            tokens.emplace_back();
        }
    }
    if (tokens.back().empty()) tokens.pop_back();
    return tokens;
}

/// Compares the phone's last ten digits and the address's first two words; none when the profile lacks those.
std::optional<bool> nap_consistent(const GoogleProfileSection& profile, const PageFacts& page) {
    constexpr size_t compared_digits = 10;
    const std::string phone = digits_of(profile.phone.value_or(""));
    const std::vector<std::string> address = normalized_tokens(profile.address.value_or(""));
    if (phone.size() < compared_digits || address.size() < 2) return std::nullopt;

    const std::string text = page.visible_text + '\n' + page.hidden_text;
    const std::string number = phone.substr(phone.size() - compared_digits);
    const auto dials_it = [&](const std::string& link) { return digits_of(link).ends_with(number); };
    if (std::ranges::none_of(page.tel_links, dials_it) && !contains(digits_of(text), number)) return false;

    const std::vector<std::string> words = normalized_tokens(text);
    return std::ranges::count(words, address[0]) > 0 && std::ranges::count(words, address[1]) > 0;
}

ContentSeoSection content_of(const PageFacts& page, const GoogleProfileSection& profile) {
    return {
        .title = page.title,
        .meta_description = page.description.value_or(""),
        .h1_count = page.h1_count,
        .h1_text = page.h1_text,
        .has_localbusiness_schema = has_localbusiness_jsonld(page),
        .has_canonical = has_text(page.canonical),
        .has_og_title = has_text(page.og_title),
        .has_og_image = has_text(page.og_image),
        .viewport_ok = viewport_ok(page.viewport),
        .nap_consistent = nap_consistent(profile, page),
        .word_count = static_cast<uint32_t>(split_words(page.visible_text).size()),
    };
}

ConversionTrackingSection conversion_of(const PageFacts& page, std::string_view html) {
    // A measurement id is matched in capitals and as a word of its own, or "img-responsive" would be one.
    static const RE2 analytics(
        R"((?i:googletagmanager|gtag\(|google-analytics\.com|GTM-[A-Z0-9]+)|\bG-[A-Z0-9]{8,})");
    static const RE2 pixel(R"((?i)fbq\(|facebook\.net/en_US/fbevents\.js|connect\.facebook\.net)");
    static const RE2 booking(
        R"((?i)<form[\s>]|href\s*=\s*["'][^"']*\b(book|contact|schedul|quote|estimate))");
    return {
        .has_click_to_call = !page.tel_links.empty(),
        .has_analytics = RE2::PartialMatch(html, analytics),
        .has_pixel = RE2::PartialMatch(html, pixel),
        .has_booking_or_contact = RE2::PartialMatch(html, booking),
    };
}

}  // namespace

Collected<WebsiteAudit> audit_page(std::string_view html, const GoogleProfileSection& profile,
                                   const std::stop_token& stop) {
    const PageFacts page = TRY(parse_page(html, stop));
    if (auto block = block_signature(page.title.value_or(""), page.visible_text)) return fail_with(*block);

    WebsiteAudit audit{.content_seo = content_of(page, profile),
                       .conversion_tracking = conversion_of(page, html)};
    audit.trust_security.https = !page.embeds_plain_http;
    audit.ai_readiness.structured_data = audit.content_seo.has_localbusiness_schema;
    return audit;
}

}  // namespace korvalune
