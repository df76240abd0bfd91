/*
 * Declares how the patches an assistant submits map to JSON, one record for each patch type. Every
 * field is given its key, its member and a description that begins with the expected type. Where
 * the description gives a meaning to an empty text or list, that value records that something was
 * looked for and found missing, which differs from leaving the key out. Each record is returned in
 * the form that denies unknown keys.
 */
#include "reports/agent/patch_records.h"

namespace korvalune {

// The categories show why a field is better left out than half known: ["Plumber"] sent from a
// place page would state that the profile has no secondary category, when the page merely did not
// show one.
Record<GoogleProfilePatch> GoogleProfilePatch::record() {
    const Record<GoogleProfilePatch> fields = {
        "GoogleProfilePatch",
        {
            field("claimed", &GoogleProfilePatch::claimed)
                .described("bool: the profile is claimed by its owner"),
            field("categories", &GoogleProfilePatch::categories)
                .described(
                    "string[]: every category of the profile, secondary ones included; [] = none. A "
                    "place page shows the primary one alone, so leave this out unless you saw them all"),
            field("primary_category", &GoogleProfilePatch::primary_category)
                .described("string: the primary category"),
            field("hours", &GoogleProfilePatch::hours)
                .described("[day, hours][]: opening hours, e.g. [[\"Mon\",\"8am-5pm\"]]; [] = no hours set"),
            field("description", &GoogleProfilePatch::description)
                .described("string: the listing's business description; \"\" = the listing has none"),
            field("phone", &GoogleProfilePatch::phone)
                .described("string: the listed phone number; \"\" = none listed"),
        }};
    // The record is const, so denying_unknown_keys cannot change it in place and answers the
    // stricter one instead. Returning fields itself would lose that rule.
    return fields.denying_unknown_keys();
}

// The counts are plain integers, so 0 headings or 0 words is a statement about the page, whereas
// an omitted key makes none. In this patch an empty text is given a meaning for meta_description
// alone.
Record<ContentSeoPatch> ContentSeoPatch::record() {
    const Record<ContentSeoPatch> fields = {
        "ContentSeoPatch",
        {
            field("title", &ContentSeoPatch::title).described("string: the homepage <title>"),
            field("meta_description", &ContentSeoPatch::meta_description)
                .described("string: the meta description; \"\" = missing"),
            field("h1_count", &ContentSeoPatch::h1_count)
                .described("integer: number of H1 headings on the homepage"),
            field("h1_text", &ContentSeoPatch::h1_text).described("string: text of the first H1"),
            field("has_localbusiness_schema", &ContentSeoPatch::has_localbusiness_schema)
                .described("bool: LocalBusiness JSON-LD present"),
            field("has_canonical", &ContentSeoPatch::has_canonical)
                .described("bool: canonical link tag present"),
            field("has_og_title", &ContentSeoPatch::has_og_title).described("bool: og:title present"),
            field("has_og_image", &ContentSeoPatch::has_og_image).described("bool: og:image present"),
            field("viewport_ok", &ContentSeoPatch::viewport_ok)
                .described("bool: viewport tag present and allows zoom"),
            field("nap_consistent", &ContentSeoPatch::nap_consistent)
                .described("bool: name, address and phone match the Google profile"),
            field("word_count", &ContentSeoPatch::word_count)
                .described("integer: visible words of text on the homepage"),
        }};
    return fields.denying_unknown_keys();
}

// These four have no empty text or list to mark a lack, so false does it. Send false only after
// looking, since field_states shows it as collected, just like true.
Record<ConversionPatch> ConversionPatch::record() {
    const Record<ConversionPatch> fields = {
        "ConversionPatch",
        {
            field("has_click_to_call", &ConversionPatch::has_click_to_call)
                .described("bool: a tel: tap-to-call link exists"),
            field("has_analytics", &ConversionPatch::has_analytics)
                .described("bool: an analytics tool (GA4, GTM, …) is installed"),
            field("has_pixel", &ConversionPatch::has_pixel)
                .described("bool: an ad or retargeting pixel is installed"),
            field("has_booking_or_contact", &ConversionPatch::has_booking_or_contact)
                .described("bool: a booking button, contact form or quote request exists"),
        }};
    return fields.denying_unknown_keys();
}

// The first two are seen by requesting the site, while spf and dmarc are records in the DNS, so
// the page alone cannot answer them.
Record<TrustPatch> TrustPatch::record() {
    const Record<TrustPatch> fields = {
        "TrustPatch",
        {
            field("https", &TrustPatch::https).described("bool: the site loads over HTTPS"),
            field("www_redirects", &TrustPatch::www_redirects)
                .described("bool: www and apex redirect to one canonical host"),
            field("spf", &TrustPatch::spf).described("bool: an SPF TXT record is published"),
            field("dmarc", &TrustPatch::dmarc).described("bool: a DMARC record is published"),
        }};
    return fields.denying_unknown_keys();
}

// structured_data is wider than has_localbusiness_schema in ContentSeoPatch: a homepage whose only
// markup describes an Article gives true here and false there.
Record<AiPatch> AiPatch::record() {
    const Record<AiPatch> fields = {
        "AiPatch",
        {
            field("ai_crawlers_allowed", &AiPatch::ai_crawlers_allowed)
                .described("bool: robots.txt allows GPTBot, ClaudeBot, PerplexityBot"),
            field("structured_data", &AiPatch::structured_data)
                .described("bool: any schema.org structured data is present"),
            field("llms_txt", &AiPatch::llms_txt).described("bool: /llms.txt exists"),
        }};
    return fields.denying_unknown_keys();
}

}  // namespace korvalune
