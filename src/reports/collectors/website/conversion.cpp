#include "reports/collectors/website/conversion.h"

#include <algorithm>

#include <re2/re2.h>

#include "base/text.h"

namespace korvalune {
namespace {

/// Words that begin so are about reaching the business, whatever follows: "contact-us", "Kontaktformular",
/// "reservations", "scheduling".
constexpr std::string_view contact_stems[] = {
    "contact",   "kontakt",    "contatt",  "contato",   "enquir",  "inquir",   "appointment",
    "schedul",   "reserva",    "réserv",   "reservier", "buchung", "terminbu", "terminvereinbar",
    "afspraak",  "prenot",     "quote",    "quotation", "estimat", "bestell",  "orçament",
    "preventiv", "presupuest", "commande", "ordering",
};

/// Words that are about it only as they stand, since longer words that begin so are not: "book" but not
/// "bookkeeping" nor a shop's "books", "order" but not "ordinary", "termin" but not "terminal", "cita" but
/// not "citation".
constexpr std::string_view contact_words[] = {
    "book",   "booking", "bookings", "booknow", "reserve", "order",   "orders", "ordernow",
    "termin", "termine", "rdv",      "rendez",  "cita",    "citas",   "pedido", "pedidos",
    "pedir",  "ordina",  "ordinare", "devis",   "buchen",  "agendar",
};

/// Scripts that put no spaces between words, or join endings to them, are searched for these anywhere in
/// what a link says: "お問い合わせ", "ご予約はこちら", "联系我们", "立即預約", "문의하기", "예약".
constexpr std::string_view contact_phrases[] = {
    "問い合わせ", "問合せ", "予約", "連絡", "联系", "聯繫", "聯絡", "预约", "預約",
    "预订",       "預訂",   "咨询", "諮詢", "문의", "예약", "연락", "상담",
};

bool is_contact_word(const std::string& word) {
    return std::ranges::count(contact_words, word) > 0 ||
           std::ranges::any_of(contact_stems, [&](std::string_view stem) { return word.starts_with(stem); });
}

bool has_scheme(std::string_view href, std::string_view scheme) {
    return equals_ignoring_ascii_case(href.substr(0, scheme.size()), scheme);
}

bool is_contact_path(const PageLink& link) {
    return has_scheme(link.href, "tel:") || has_scheme(link.href, "mailto:") || speaks_of_contact(link);
}

/// The tags of Google's analytics, told apart by the ids that a site pastes into them, and the scripts of
/// other analytics tools.
struct AnalyticsTags {
    bool current = false;  ///< A Google Analytics 4 property, a Tag Manager container, or another tool.
    bool retired = false;  ///< Universal Analytics, which stopped collecting data in July 2023.
    /// Google's tag or its script hosts, with no id that the page shows. A tag that names only an ads
    /// account ("AW-") is an ads tag, and no analytics.
    bool unnamed = false;
};

AnalyticsTags analytics_tags(std::string_view html) {
    // Ids are matched in capitals and as words of their own, or "img-responsive" would be one.
    static const RE2 current(
        R"(\bG-[A-Z0-9]{8,}\b|\bGTM-[A-Z0-9]{4,}\b|(?i:plausible\.io/js/|cdn\.usefathom\.com|/(?:matomo|piwik)\.js)"
        R"(|static\.cloudflareinsights\.com|clarity\.ms/tag|static\.hotjar\.com|assets\.adobedtm\.com)"
        R"(|cloud\.umami\.is|simpleanalyticscdn\.com))");
    static const RE2 retired(
        R"(\bUA-[0-9]{4,}-[0-9]{1,4}\b|(?i:google-analytics\.com/(?:ga|analytics|urchin)\.js|_gaq\.push))");
    static const RE2 unnamed(R"((?i)googletagmanager|gtag\(|google-analytics\.com)");
    static const RE2 ads_account(R"(\bAW-[0-9]{6,}\b)");
    return {.current = RE2::PartialMatch(html, current),
            .retired = RE2::PartialMatch(html, retired),
            .unnamed = RE2::PartialMatch(html, unnamed) && !RE2::PartialMatch(html, ads_account)};
}

}  // namespace

bool speaks_of_contact(const PageLink& link) {
    return std::ranges::any_of(
               contact_phrases,
               [&](std::string_view phrase) { return link.text.find(phrase) != std::string::npos; }) ||
           std::ranges::any_of(lower_case_words(link.text), is_contact_word) ||
           std::ranges::any_of(lower_case_words(link.href), is_contact_word);
}

ConversionTrackingSection conversion_of(const PageFacts& page, std::string_view html) {
    // Meta's pixel, Google's ads tag by its id, and the tags of the other ad networks that small businesses
    // use.
    static const RE2 pixel(
        R"(\bAW-[0-9]{6,}\b|(?i:fbq\(|facebook\.net/en_US/fbevents\.js|connect\.facebook\.net)"
        R"(|googleadservices\.com/pagead/conversion|analytics\.tiktok\.com|ttq\.load\(|snap\.licdn\.com|pintrk\()"
        R"(|bat\.bing\.com|sc-static\.net/scevent|static\.ads-twitter\.com))");
    const AnalyticsTags analytics = analytics_tags(html);
    return {
        .has_click_to_call = !page.tel_links.empty(),
        .has_analytics = analytics.current || (analytics.unnamed && !analytics.retired),
        .has_pixel = RE2::PartialMatch(html, pixel),
        .has_booking_or_contact = page.form_count > 0 || std::ranges::any_of(page.links, is_contact_path),
        .retired_analytics_only = !analytics.current && analytics.retired,
    };
}

}  // namespace korvalune
