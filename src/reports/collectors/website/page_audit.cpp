/*
 * Judges a page by its HTML alone. `audit_page` parses the source once, refuses an error or
 * bot-verification page, and fills the sections from the parsed facts, the structured data and,
 * for tracking scripts, the raw source. The phone and address of the business profile are looked
 * for in the page's text, and the phone also in its tap-to-call links. Checks that need further
 * requests are left to the caller.
 */
#include "reports/collectors/website/page_audit.h"

#include <algorithm>

#include <re2/re2.h>

#include "base/numbers.h"
#include "base/text.h"
#include "reports/collectors/block_signature.h"
#include "reports/collectors/html/parse_page.h"
#include "reports/collectors/website/conversion.h"
#include "reports/collectors/website/structured_data.h"

namespace korvalune {
namespace {

bool has_text(const std::optional<std::string>& value) {
    return value && !value->empty();
}

// Whether the page declares a viewport that leaves visitors free to zoom in. A page without the
// tag fails.
bool viewport_ok(const std::optional<std::string>& content) {
    static const RE2 zoom_limit(R"((?i)user-scalable\s*=\s*(?:no|0)|maximum-scale\s*=\s*([0-9]*\.?[0-9]+))");
    if (!content) return false;
    re2::StringPiece rest(*content);
    // Goes through every limit, since a harmless one may come first: in "maximum-scale=5,
    // user-scalable=no" the 5 passes and the second match fails the page.
    for (std::string maximum_scale; RE2::FindAndConsume(&rest, zoom_limit, &maximum_scale);) {
        // `user-scalable=no` matches without the group, which leaves the string empty; that reads
        // as 0 and so fails like a maximum scale of 1 or less.
        if (parse_number<double>(maximum_scale).value_or(0) <= 1) return false;
    }
    return true;
}

std::string digits_of(std::string_view text) {
    std::string digits;
    std::ranges::copy_if(text, std::back_inserter(digits), is_ascii_digit);
    return digits;
}

/// Whether the page shows the profile's phone and its address, each on its own.
struct ProfileOnPage {
    bool phone = false;
    bool address = false;
};

/// Compares the phone's last ten digits, or its national number without the leading 0, and the address's
/// first two words; none when the profile lacks those.
std::optional<ProfileOnPage> profile_on_page(const GoogleProfileSection& profile, const PageFacts& page) {
    constexpr size_t compared_digits = 10;
    const std::string phone = digits_of(profile.phone.value_or(""));
    const std::vector<std::string> address = lower_case_words(profile.address.value_or(""));
    // Also protects what follows: the `substr` below needs ten digits, and the last comparison
    // reads two address words.
    if (phone.size() < compared_digits || address.size() < 2) return std::nullopt;

    // Hidden text counts as well, so details inside a closed menu or tab are found.
    const std::string text = page.visible_text + '\n' + page.hidden_text;
    std::vector<std::string> numbers{phone.substr(phone.size() - compared_digits)};
    // A national number ("08 9387 0000") loses its leading 0 in the international form ("+61 8 9387 0000")
    // that tap-to-call links are often written in.
    if (const size_t national = phone.find_first_not_of('0'); national > 0 && national != phone.npos) {
        // "0893870000" adds "893870000", with which the link's digits "61893870000" end, though
        // they do not end with the ten-digit form. A phone of zeros alone adds nothing, as an
        // empty number would match everything.
        numbers.push_back(phone.substr(national));
    }
    // Compares the end of the link's digits, so a country code in front does no harm.
    const auto dials_it = [&](const std::string& link) {
        return std::ranges::any_of(
            numbers, [&](const std::string& number) { return digits_of(link).ends_with(number); });
    };
    // Only digits are compared, so "(08) 9387-0000" and "08 9387 0000" are the same number.
    const auto shows_it = [&](const std::string& number) { return contains(digits_of(text), number); };
    const std::vector<std::string> words = lower_case_words(text);
    // Either a link or the text is enough for the phone. The address words must both occur as
    // whole words, but not side by side: for "12 High Street" these are "12" and "high".
    return ProfileOnPage{
        .phone = std::ranges::any_of(page.tel_links, dials_it) || std::ranges::any_of(numbers, shows_it),
        .address = std::ranges::count(words, address[0]) > 0 && std::ranges::count(words, address[1]) > 0,
    };
}

ContentSeoSection content_of(const PageFacts& page, const GoogleProfileSection& profile,
                             const StructuredData& structured) {
    // None when the profile has too little to compare. The three fields drawn from it are then
    // absent, not false, so an incomplete profile is not held against the page.
    const std::optional<ProfileOnPage> shown = profile_on_page(profile, page);
    return {
        .title = page.title,
        .meta_description = page.description.value_or(""),
        .h1_count = page.h1_count,
        .h1_text = page.h1_text,
        .has_localbusiness_schema = structured.local_business,
        .unknown_schema_type = structured.local_business ? std::nullopt : structured.unknown_type,
        .nearest_business_type = structured.local_business ? std::nullopt : structured.nearest_local_business,
        .has_canonical = has_text(page.canonical),
        .has_og_title = has_text(page.og_title),
        .has_og_image = has_text(page.og_image),
        .viewport_ok = viewport_ok(page.viewport),
        .nap_consistent = shown ? std::optional(shown->phone && shown->address) : std::nullopt,
        .phone_on_page = shown ? std::optional(shown->phone) : std::nullopt,
        .address_on_page = shown ? std::optional(shown->address) : std::nullopt,
        .word_count = static_cast<uint32_t>(split_words(page.visible_text).size()),
    };
}

}  // namespace

Collected<WebsiteAudit> audit_page(std::string_view html, const GoogleProfileSection& profile,
                                   const std::stop_token& stop) {
    const PageFacts page = TRY(parse_page(html, stop));
    // Must precede the checks, or a captcha page would be audited as if it were the site's own.
    if (auto block = block_signature(page.title.value_or(""), page.visible_text)) return fail_with(*block);

    const StructuredData structured = structured_data_of(page);
    WebsiteAudit audit{.content_seo = content_of(page, profile, structured),
                       .conversion_tracking = conversion_of(page, html)};
    // Not yet a verdict on the site: this function never learns the page's address, so the caller
    // has to bring in the scheme.
    audit.trust_security.https = !page.embeds_plain_http;
    audit.ai_readiness.structured_data = structured.any;
    return audit;
}

}  // namespace korvalune
