/*
 * Gives each writable report section a struct of optional fields, with a hint on where to look and
 * a record() that lists the fields. An empty optional means that the field was not given, so a
 * payload can fill just part of a section. patches.cpp picks the struct by section, parses the
 * payload into it, checks its bounds and takes the field names for its messages from record().
 */
#pragma once

#include "base/record.h"

/// The fields of each section that an assistant may fill, under the section's own names. Their descriptions
/// are what the assistant is told about them.
namespace korvalune {

struct GoogleProfilePatch {
    std::optional<bool> claimed;
    std::optional<std::vector<std::string>> categories;
    std::optional<std::string> primary_category;
    // Pairs of a day and its hours as text; check_bounds takes at most 7 of them, with 120
    // characters for either half.
    std::optional<std::vector<std::pair<std::string, std::string>>> hours;
    std::optional<std::string> description;
    std::optional<std::string> phone;

    static constexpr std::string_view hint = "Read these from the Google Maps listing itself.";
    static Record<GoogleProfilePatch> record();
};

struct ContentSeoPatch {
    std::optional<std::string> title;
    std::optional<std::string> meta_description;
    std::optional<uint32_t> h1_count;
    std::optional<std::string> h1_text;
    std::optional<bool> has_localbusiness_schema;
    std::optional<bool> has_canonical;
    std::optional<bool> has_og_title;
    std::optional<bool> has_og_image;
    std::optional<bool> viewport_ok;
    std::optional<bool> nap_consistent;
    std::optional<uint32_t> word_count;

    static constexpr std::string_view hint =
        "Read these from the homepage HTML (view source or a fetch), not from a cached summary.";
    static Record<ContentSeoPatch> record();
};

// Holds flags alone, so the catch-all check_bounds accepts it as it is; a text or count added here
// needs an overload of its own in patches.cpp to be bounded.
struct ConversionPatch {
    std::optional<bool> has_click_to_call;
    std::optional<bool> has_analytics;
    std::optional<bool> has_pixel;
    std::optional<bool> has_booking_or_contact;

    static constexpr std::string_view hint = "Inspect the homepage HTML and its scripts.";
    static Record<ConversionPatch> record();
};

struct TrustPatch {
    std::optional<bool> https;
    std::optional<bool> www_redirects;
    std::optional<bool> spf;
    std::optional<bool> dmarc;

    static constexpr std::string_view hint =
        "Load the site, then look up the domain's TXT and _dmarc TXT records.";
    static Record<TrustPatch> record();
};

struct AiPatch {
    std::optional<bool> ai_crawlers_allowed;
    std::optional<bool> structured_data;
    std::optional<bool> llms_txt;

    static constexpr std::string_view hint =
        "Fetch /robots.txt and /llms.txt and check the homepage for JSON-LD.";
    static Record<AiPatch> record();
};

}  // namespace korvalune
