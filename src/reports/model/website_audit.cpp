/*
 * Ties the four sections of a home-page audit to the JSON in which reports are stored, and builds
 * the form that stands for a section that was not collected. A record() pairs a key with the
 * member that holds its value. A not_assessed() result goes through the same table as a collected
 * section and is told apart by its source. The one judgement made here, is_www_site(), is worked
 * out from the stored address and not stored itself.
 */
#include "reports/model/website_audit.h"

#include "base/text.h"

namespace korvalune {

// The strings are the keys in stored reports, so a member may be renamed freely, but a changed key
// no longer matches what older reports hold.
Record<ContentSeoSection> ContentSeoSection::record() {
    return {"ContentSeoSection",
            {
                field("title", &ContentSeoSection::title),
                field("meta_description", &ContentSeoSection::meta_description),
                field("h1_count", &ContentSeoSection::h1_count),
                field("h1_text", &ContentSeoSection::h1_text),
                field("has_localbusiness_schema", &ContentSeoSection::has_localbusiness_schema),
                field("unknown_schema_type", &ContentSeoSection::unknown_schema_type).omitted_when_none(),
                field("nearest_business_type", &ContentSeoSection::nearest_business_type).omitted_when_none(),
                field("has_canonical", &ContentSeoSection::has_canonical),
                field("has_og_title", &ContentSeoSection::has_og_title),
                field("has_og_image", &ContentSeoSection::has_og_image),
                field("viewport_ok", &ContentSeoSection::viewport_ok),
                field("nap_consistent", &ContentSeoSection::nap_consistent),
                // Left out while unknown, so that a report stored before they existed writes back unchanged.
                field("phone_on_page", &ContentSeoSection::phone_on_page).omitted_when_none(),
                field("address_on_page", &ContentSeoSection::address_on_page).omitted_when_none(),
                field("word_count", &ContentSeoSection::word_count),
                field("website_url", &ContentSeoSection::website_url),
                field("collected_at", &ContentSeoSection::collected_at),
                field("source", &ContentSeoSection::source),
            }};
}

// Members not named here take their defaults, so the findings are none and not false or 0: an
// h1_count of none says that nobody counted, while 0 says that the page has no such heading.
ContentSeoSection ContentSeoSection::not_assessed(std::string collected_at) {
    return {.collected_at = std::move(collected_at), .source = not_assessed_source};
}

Record<ConversionTrackingSection> ConversionTrackingSection::record() {
    return {"ConversionTrackingSection",
            {
                field("has_click_to_call", &ConversionTrackingSection::has_click_to_call),
                field("has_analytics", &ConversionTrackingSection::has_analytics),
                field("has_pixel", &ConversionTrackingSection::has_pixel),
                field("has_booking_or_contact", &ConversionTrackingSection::has_booking_or_contact),
                field("retired_analytics_only", &ConversionTrackingSection::retired_analytics_only),
                field("website_url", &ConversionTrackingSection::website_url),
                field("collected_at", &ConversionTrackingSection::collected_at),
                field("source", &ConversionTrackingSection::source),
            }};
}

// has_analytics and the other flags stay none, which keeps "not looked at" apart from false,
// "looked for and not found".
ConversionTrackingSection ConversionTrackingSection::not_assessed(std::string collected_at) {
    return {.collected_at = std::move(collected_at), .source = not_assessed_source};
}

Record<TrustSecuritySection> TrustSecuritySection::record() {
    return {"TrustSecuritySection",
            {
                field("https", &TrustSecuritySection::https),
                field("www_redirects", &TrustSecuritySection::www_redirects),
                field("spf", &TrustSecuritySection::spf),
                field("dmarc", &TrustSecuritySection::dmarc),
                field("mixed_content", &TrustSecuritySection::mixed_content),
                field("website_url", &TrustSecuritySection::website_url),
                field("collected_at", &TrustSecuritySection::collected_at),
                field("source", &TrustSecuritySection::source),
            }};
}

bool TrustSecuritySection::is_www_site() const {
    const std::string url = website_url.value_or("");
    const size_t host = url.find("://");
    // The full stop is part of the test, so a host such as "wwwshop" does not count. The match is
    // three characters long, so host + 3 is at most the length of the address and substr() cannot
    // throw; a shorter host just yields fewer characters.
    return host != url.npos && to_ascii_lower(url.substr(host + 3, 4)) == "www.";
}

TrustSecuritySection TrustSecuritySection::not_assessed(std::string collected_at) {
    return {.collected_at = std::move(collected_at), .source = not_assessed_source};
}

Record<AiReadinessSection> AiReadinessSection::record() {
    return {"AiReadinessSection",
            {
                field("ai_crawlers_allowed", &AiReadinessSection::ai_crawlers_allowed),
                field("structured_data", &AiReadinessSection::structured_data),
                field("llms_txt", &AiReadinessSection::llms_txt),
                field("robots_url", &AiReadinessSection::robots_url),
                field("robots_txt_found", &AiReadinessSection::robots_txt_found),
                field("collected_at", &AiReadinessSection::collected_at),
                field("source", &AiReadinessSection::source),
            }};
}

AiReadinessSection AiReadinessSection::not_assessed(std::string collected_at) {
    return {.collected_at = std::move(collected_at), .source = not_assessed_source};
}

}  // namespace korvalune
