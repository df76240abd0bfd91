/*
 * Turns what was found on a website into findings for four sections: content, conversion, trust
 * and AI readiness. Most facts are optional booleans handed to binary_finding, where true passes,
 * false fails and an empty value is not assessed. The helpers above the judge overloads serve
 * checks whose status or wording depends on more than one fact, or on a count or a text. Both
 * texts and the advice are built before binary_finding picks among them, so the helpers must cope
 * with sections whose check passes or is unknown. Each judge lists its findings in the order of
 * `checks`.
 */
#include "base/text.h"
#include "reports/model/rules/rules.h"

namespace korvalune::rules {
namespace {

Finding heading(std::optional<uint32_t> h1_count) {
    constexpr auto id = "seo_missing_h1";
    if (!h1_count) return not_assessed(id);
    // A count of zero fails and any other passes, so a page with three H1 headings passes and the
    // text states the number. The count must be known here, as it is dereferenced for the text
    // too.
    return binary_finding(id, *h1_count > 0, counted(*h1_count, "H1 heading") + " found.",
                          "No H1 heading found.",
                          "Add one clear H1 headline that names your main service and city so visitors and "
                          "search engines understand the page immediately.");
}

Finding meta_description(const std::optional<std::string>& text) {
    using enum FindingStatus;
    constexpr auto id = "seo_meta_description_missing_or_long";
    constexpr auto fix =
        "Write a meta description between 50 and 160 characters that names your service and city and gives "
        "customers a reason to click.";
    // An absent value means that nothing is known of the description; an empty text means that the
    // page has none. The first is not assessed, the second fails below.
    if (!text) return not_assessed(id);
    // White space alone is no description, whatever its length.
    if (trim(*text).empty()) return graded_finding(id, Fail, "No meta description found.", fix);
    // The text is measured untrimmed, so white space around it counts towards the limit.
    const size_t length = count_characters(*text);
    // Only the upper end of the advised range is graded: 160 characters pass, 161 warn, and a
    // description of 20 passes. A long one never fails, since Fail is kept for a missing one.
    return graded_finding(id, length > 160 ? Warning : Pass,
                          "Meta description is " + counted(length, "char") + ".", fix);
}

/// One tag that is known to be missing settles it, whatever is known of the other.
std::optional<bool> has_open_graph(const ContentSeoSection& content) {
    // An empty optional equals neither true nor false, so these comparisons hold only for facts
    // that are known. A missing title with an unknown image gives false; a present title with an
    // unknown image falls through to the end and stays unknown.
    if (content.has_og_title == false || content.has_og_image == false) return false;
    if (content.has_og_title == true && content.has_og_image == true) return true;
    return std::nullopt;
}

/// Names the tag that is missing, unless both are.
std::string_view missing_open_graph(const ContentSeoSection& content) {
    if (content.has_og_title == false && content.has_og_image == false) return "Open Graph tags are missing.";
    // When no tag is known to be missing this yields the sentence about the image, which does no
    // harm because binary_finding uses it only on failure, and then at least one tag is known to
    // be missing.
    return content.has_og_title == false ? "Open Graph title tag is missing."
                                         : "Open Graph image tag is missing.";
}

/// Asks for the tag that is missing, or for both.
std::string open_graph_fix(const ContentSeoSection& content) {
    // The advice narrows to one tag only when the other is known to be present. With a missing
    // title and an unknown image both are false, so the advice asks for both tags although the
    // observation names just the title.
    const bool lacks_title_only = content.has_og_title == false && content.has_og_image == true;
    const bool lacks_image_only = content.has_og_image == false && content.has_og_title == true;
    const std::string_view tags = lacks_title_only   ? "an Open Graph title tag"
                                  : lacks_image_only ? "an Open Graph image tag"
                                                     : "Open Graph title and image tags";
    return fmt::format("Add {} so your page previews look right when shared on social media and chat apps.",
                       tags);
}

/// Only the profile's phone and address are looked for, so neither sentence speaks of the name, and a page
/// may lack them without contradicting them. The one that is missing is named where the section tells which.
Finding profile_details_on_page(const ContentSeoSection& content) {
    // An unknown fact counts as not lacking here, so a detail is named only when it is known to be
    // absent from the page.
    const bool lacks_phone = content.phone_on_page == false;
    const bool lacks_address = content.address_on_page == false;
    // The last wording covers a failed check for which neither detail is known to be missing.
    const std::string_view missing = lacks_phone && lacks_address ? "phone and address are"
                                     : lacks_phone                ? "phone is"
                                     : lacks_address              ? "address is"
                                                                  : "phone or address is";
    // Stays empty when both details are missing or neither is known to be, which selects the
    // general advice below. If only the phone is missing, the advice asks for the "phone number"
    // alone.
    const std::string_view detail = lacks_phone == lacks_address ? ""
                                    : lacks_phone                ? "phone number"
                                                                 : "address";
    // The status comes from nap_consistent alone; the two facts about phone and address shape just
    // the wording of a failure.
    return binary_finding(
        "seo_nap_inconsistent", content.nap_consistent, "The profile's phone and address are on the page.",
        fmt::format("The profile's {} not on the page.", missing),
        detail.empty()
            ? std::string("Make your business name, address, and phone identical on your website, Google "
                          "Business Profile, and local directories so search engines trust your details.")
            : fmt::format(
                  "Put the {} from your Google Business Profile on your website, written the same way, "
                  "so search engines trust your details.",
                  detail));
}

/// A page may name its business with a type that the vocabulary lacks: it has structured data, but none
/// that search engines read, and the fix is to the type rather than to add what is there.
Finding local_business_schema(const ContentSeoSection& content) {
    // The type name matters only once the check has failed: a page with valid LocalBusiness data
    // passes even if it also names an unknown type.
    const bool unknown = content.has_localbusiness_schema == false && content.unknown_schema_type;
    // Both texts are worked out even when there is no unknown type, so this falls back to an empty
    // string instead of dereferencing an empty optional.
    const std::string type = content.unknown_schema_type.value_or("");
    // Starts with a space because it is placed straight after "type" in the advice. With the
    // nearest type "Plumber" that reads "LocalBusiness type (the nearest is “Plumber”) so search
    // engines"; without one the sentence closes up.
    const std::string nearest = content.nearest_business_type
                                    ? fmt::format(" (the nearest is “{}”)", *content.nearest_business_type)
                                    : "";
    // An unknown type changes the words and not the status: it fails just like a page without such
    // data.
    return binary_finding(
        "seo_no_localbusiness_schema", content.has_localbusiness_schema,
        "LocalBusiness structured data present.",
        unknown ? fmt::format("The structured data names the type “{}”, which is not a schema.org type that "
                              "search engines read, so they find no LocalBusiness in it.",
                              type)
                : "No LocalBusiness structured data found.",
        unknown
            ? fmt::format("Change the type “{}” to a schema.org LocalBusiness type{} so search engines "
                          "can trust your name, address, phone, and hours.",
                          type, nearest)
            : "Add LocalBusiness structured data (schema.org JSON-LD) with your name, address, phone, and "
              "hours so search engines can trust your business details.");
}

Finding text_depth(std::optional<uint32_t> word_count) {
    constexpr auto id = "seo_thin_content";
    if (!word_count) return not_assessed(id);
    // The milder status holds on the limits: 600 words pass, 599 and 300 warn, 299 fail. The count
    // becomes a double in the call, so the negation inside grade_at_least cannot wrap round as it
    // would on an unsigned number.
    return graded_finding(
        id, grade_at_least(*word_count, 600, 300), "Page has " + counted(*word_count, "word") + " of text.",
        "Expand the page text past 600 words with your services, the areas you serve, FAQs, "
        "and answers to the questions customers actually ask.");
}

/// A secure site that pulls in files over plain HTTP has its certificate; it is those files that need
/// mending.
Finding secure_loading(const TrustSecuritySection& trust) {
    // Only known mixed content counts; when it is unknown, a failure is worded as a site without
    // HTTPS.
    const bool is_mixed = trust.mixed_content == true;
    // trust.https alone decides the status, so the sentences about mixed content appear only where
    // the section has it as false.
    return binary_finding(
        "trust_no_https", trust.https, "Site loads over HTTPS.",
        is_mixed ? "The site loads over HTTPS, but the page pulls in files over plain HTTP."
                 : "Site does not load over HTTPS.",
        is_mixed ? "Load every image, script and style sheet over HTTPS so browsers show the padlock and "
                   "visitors trust your site."
                 : "Install an SSL certificate and serve your whole site over HTTPS so browsers show the "
                   "padlock and visitors trust your site.");
}

/// For a site on its "www." address it is the address without it that ought to redirect.
Finding www_redirect(const TrustSecuritySection& trust) {
    // Chooses the direction that the sentences describe. The status is www_redirects in either
    // case, and the advice is worded to fit both directions.
    const bool is_www = trust.is_www_site();
    return binary_finding(
        "trust_no_www_redirect", trust.www_redirects,
        is_www ? "The address without www redirects to the www address."
               : "www redirects to the main domain.",
        is_www ? "The address without www does not redirect to the www address."
               : "www does not redirect to the main domain.",
        "Set up a redirect from your www subdomain (and back) to your one chosen domain so visitors and "
        "search engines always land on the same address.");
}

}  // namespace

// The order of the entries is part of the contract of judge, so a new check goes in at its place
// in `checks` and not simply at the end.
std::vector<Finding> judge(const ContentSeoSection& content) {
    return {
        heading(content.h1_count),
        local_business_schema(content),
        binary_finding("seo_no_canonical", content.has_canonical, "Canonical URL is set.",
                       "No canonical URL is set.",
                       "Add a canonical link tag so search engines index one clean version of this page "
                       "instead of duplicates."),
        meta_description(content.meta_description),
        binary_finding("seo_missing_og", has_open_graph(content), "Open Graph title and image present.",
                       missing_open_graph(content), open_graph_fix(content)),
        binary_finding("seo_viewport_zoom_blocked", content.viewport_ok, "Viewport allows mobile zoom.",
                       "Viewport tag is missing or blocks zoom.",
                       "Remove maximum-scale and user-scalable=no from your viewport tag so mobile visitors "
                       "can zoom in to read details and tap phone numbers."),
        profile_details_on_page(content),
        text_depth(content.word_count),
    };
}

// All four checks are plain yes or no facts. retired_analytics_only merely explains a failure: it
// has no effect unless has_analytics is false, and an unknown value gives the general sentence.
std::vector<Finding> judge(const ConversionTrackingSection& conversion) {
    return {
        binary_finding("conv_no_click_to_call", conversion.has_click_to_call, "Tap to call link present.",
                       "No tap to call link found.",
                       "Make your phone number a tap to call link so mobile visitors can call you with one "
                       "tap."),
        binary_finding("conv_no_analytics", conversion.has_analytics, "Analytics is installed.",
                       conversion.retired_analytics_only == true
                           ? "Only Universal Analytics is installed, which stopped collecting data in July "
                             "2023."
                           : "No analytics tool detected.",
                       "Install an analytics tool such as Google Analytics 4 so you can see where your "
                       "visitors come from and which pages convert."),
        binary_finding("conv_no_pixel", conversion.has_pixel, "Ad or retargeting pixel is installed.",
                       "No ad or retargeting pixel detected.",
                       "Install an ad or retargeting pixel (for example Meta) so you can build audiences "
                       "from your visitors and advertise to them later."),
        binary_finding("conv_no_contact_path", conversion.has_booking_or_contact,
                       "Booking or contact path present.", "No booking or contact path found.",
                       "Add a clear contact form, booking button, or quote request above the fold so "
                       "visitors can reach you without hunting for it."),
    };
}

// A DNS record whose presence is unknown is reported as not assessed, not as missing, so the owner
// is told to add one only when it is known to be absent.
std::vector<Finding> judge(const TrustSecuritySection& trust) {
    return {
        secure_loading(trust),
        www_redirect(trust),
        binary_finding("trust_no_spf", trust.spf, "SPF record is published.", "No SPF record found.",
                       "Add an SPF DNS record listing the services allowed to send email from your domain so "
                       "your email reaches customer inboxes."),
        binary_finding("trust_no_dmarc", trust.dmarc, "DMARC record is published.", "No DMARC record found.",
                       "Add a DMARC DNS record to protect your domain from email spoofing and improve email "
                       "deliverability."),
    };
}

// A site without a robots.txt can still pass the crawler check, and its text then says why. If it
// is unknown whether the file exists, a pass is worded as if the file allowed the crawlers.
std::vector<Finding> judge(const AiReadinessSection& ai) {
    return {
        binary_finding("ai_robots_blocks_crawlers", ai.ai_crawlers_allowed,
                       ai.robots_txt_found == false ? "No robots.txt, so AI crawlers are allowed by default."
                                                    : "AI crawlers are allowed by robots.txt.",
                       "robots.txt blocks common AI crawlers.",
                       "Allow common AI crawlers such as GPTBot, ClaudeBot, and PerplexityBot in your "
                       "robots.txt so AI assistants can recommend your business."),
        binary_finding("ai_no_structured_data", ai.structured_data, "Structured data is present.",
                       "No structured data found.",
                       "Add structured data (schema.org JSON-LD) describing your services and service area "
                       "so AI systems can read and cite your content accurately."),
        binary_finding("ai_no_llms_txt", ai.llms_txt, "llms.txt is published.", "No llms.txt file found.",
                       "Publish an llms.txt file at your site root with a short markdown summary of your "
                       "services and key pages so AI assistants can answer questions about you."),
    };
}

}  // namespace korvalune::rules
