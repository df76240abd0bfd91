#include "reports/collectors/html/page_facts.h"

namespace korvalune {

Record<PageLink> PageLink::record() {
    return {"PageLink", {field("href", &PageLink::href), field("text", &PageLink::text)}};
}

Record<PageFacts> PageFacts::record() {
    return {"PageFacts",
            {
                field("title", &PageFacts::title),
                field("h1_text", &PageFacts::h1_text),
                field("description", &PageFacts::description),
                field("canonical", &PageFacts::canonical),
                field("og_title", &PageFacts::og_title),
                field("og_image", &PageFacts::og_image),
                field("viewport", &PageFacts::viewport),
                field("h1_count", &PageFacts::h1_count),
                field("tel_links", &PageFacts::tel_links),
                field("json_ld", &PageFacts::json_ld),
                field("item_types", &PageFacts::item_types),
                field("rdfa_types", &PageFacts::rdfa_types),
                field("rdfa_vocabularies", &PageFacts::rdfa_vocabularies),
                field("links", &PageFacts::links),
                field("form_count", &PageFacts::form_count),
                field("embeds_plain_http", &PageFacts::embeds_plain_http),
                field("visible_text", &PageFacts::visible_text),
                field("hidden_text", &PageFacts::hidden_text),
            }};
}

}  // namespace korvalune
