#include "reports/collectors/html/page_facts.h"

namespace korvalune {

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
                field("embeds_plain_http", &PageFacts::embeds_plain_http),
                field("visible_text", &PageFacts::visible_text),
                field("hidden_text", &PageFacts::hidden_text),
            }};
}

}  // namespace korvalune
