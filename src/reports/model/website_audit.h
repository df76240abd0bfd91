#pragma once

#include "base/record.h"
#include "reports/model/section_sources.h"

/// What the audit of a home page found. In each section `website_url` is the address after redirects.
namespace korvalune {

struct ContentSeoSection {
    std::optional<std::string> title;
    std::optional<std::string> meta_description;  ///< Empty when the audited page has none.
    std::optional<uint32_t> h1_count;
    std::optional<std::string> h1_text;
    std::optional<bool> has_localbusiness_schema;
    /// A type that the page's structured data names but the vocabulary lacks, so that search engines do not
    /// read it, and the LocalBusiness type nearest to it; none where the page has a LocalBusiness type.
    std::optional<std::string> unknown_schema_type;
    std::optional<std::string> nearest_business_type;
    std::optional<bool> has_canonical;
    std::optional<bool> has_og_title;
    std::optional<bool> has_og_image;
    std::optional<bool> viewport_ok;
    std::optional<bool> nap_consistent;  ///< The profile's phone and address are on the page.
    /// Each of the two apart, so that the report names the one that is missing; none where `nap_consistent`
    /// is, and in a report made before they were told apart.
    std::optional<bool> phone_on_page;
    std::optional<bool> address_on_page;
    std::optional<uint32_t> word_count;
    std::optional<std::string> website_url;
    std::string collected_at;
    std::string source;

    static ContentSeoSection not_assessed(std::string collected_at);
    static Record<ContentSeoSection> record();
    bool operator==(const ContentSeoSection&) const = default;
};

struct ConversionTrackingSection {
    std::optional<bool> has_click_to_call;
    std::optional<bool> has_analytics;
    std::optional<bool> has_pixel;
    std::optional<bool> has_booking_or_contact;
    /// The only analytics tag is Universal Analytics, which has collected nothing since July 2023; none in a
    /// report made before that was looked for.
    std::optional<bool> retired_analytics_only;
    std::optional<std::string> website_url;
    std::string collected_at;
    std::string source;

    static ConversionTrackingSection not_assessed(std::string collected_at);
    static Record<ConversionTrackingSection> record();
    bool operator==(const ConversionTrackingSection&) const = default;
};

struct TrustSecuritySection {
    std::optional<bool> https;
    std::optional<bool> www_redirects;
    std::optional<bool> spf;
    std::optional<bool> dmarc;
    /// The page is served over HTTPS, and loads files over plain HTTP, which costs it the padlock; none in a
    /// report made before that was told apart.
    std::optional<bool> mixed_content;
    std::optional<std::string> website_url;
    std::string collected_at;
    std::string source;

    /// The audited address is the "www." one, so that it is the address without it that ought to redirect.
    bool is_www_site() const;

    static TrustSecuritySection not_assessed(std::string collected_at);
    static Record<TrustSecuritySection> record();
    bool operator==(const TrustSecuritySection&) const = default;
};

struct AiReadinessSection {
    std::optional<bool> ai_crawlers_allowed;
    std::optional<bool> structured_data;
    std::optional<bool> llms_txt;
    std::optional<std::string> robots_url;
    /// The site serves a robots.txt; none when that is not known, as in a report made before it was noted.
    std::optional<bool> robots_txt_found;
    std::string collected_at;
    std::string source;

    static AiReadinessSection not_assessed(std::string collected_at);
    static Record<AiReadinessSection> record();
    bool operator==(const AiReadinessSection&) const = default;
};

}  // namespace korvalune
