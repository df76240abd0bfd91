#pragma once

#include <chrono>

#include "base/record.h"

namespace korvalune {

/// A link or a button, as a visitor can tell where it goes.
struct PageLink {
    std::string href;  ///< As written, trimmed; empty for a button.
    /// Its text, with the labels and the pictures' alternative texts that stand for it.
    std::string text;

    static Record<PageLink> record();
};

/// What the collectors need to know of a parsed HTML document. A single value is that of the first such
/// element, trimmed; it is absent without the element, or when that first element lacks the attribute.
struct PageFacts {
    std::optional<std::string> title;
    std::optional<std::string> h1_text;
    std::optional<std::string> description;
    std::optional<std::string> canonical;
    std::optional<std::string> og_title;
    std::optional<std::string> og_image;
    std::optional<std::string> viewport;
    uint32_t h1_count = 0;
    std::vector<std::string> tel_links;
    std::vector<std::string> json_ld;
    /// The `itemtype` of every microdata item, nested ones included.
    std::vector<std::string> item_types;
    /// The `typeof` of every RDFa resource, and the vocabularies that the page declares with `vocab`.
    std::vector<std::string> rdfa_types;
    std::vector<std::string> rdfa_vocabularies;
    std::vector<PageLink> links;
    uint32_t form_count = 0;
    /// An image, script, frame or style sheet comes over plain HTTP. Ordinary links do not count.
    bool embeds_plain_http = false;
    /// The body's text, with white space wherever a reader sees a break.
    std::string visible_text;
    /// The text of the body's scripts and styles.
    std::string hidden_text;

    static Record<PageFacts> record();
};

/// Many times what an honest page of the largest size needs.
inline constexpr std::chrono::seconds parser_time_limit{10};
inline constexpr size_t parser_memory_limit = 512 << 20;

}  // namespace korvalune
