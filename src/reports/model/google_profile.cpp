#include "reports/model/google_profile.h"

namespace korvalune {

Record<ReviewSampleItem> ReviewSampleItem::record() {
    return {"ReviewSampleItem",
            {
                field("reviewer", &ReviewSampleItem::reviewer),
                field("stars", &ReviewSampleItem::stars),
                field("text", &ReviewSampleItem::text),
                field("owner_replied", &ReviewSampleItem::owner_replied),
            }};
}

Record<GoogleProfileSection> GoogleProfileSection::record() {
    return {"GoogleProfileSection",
            {
                field("claimed", &GoogleProfileSection::claimed),
                field("rating", &GoogleProfileSection::rating),
                field("review_count", &GoogleProfileSection::review_count),
                field("categories", &GoogleProfileSection::categories),
                field("primary_category", &GoogleProfileSection::primary_category),
                field("phone", &GoogleProfileSection::phone),
                field("address", &GoogleProfileSection::address),
                field("website_url", &GoogleProfileSection::website_url),
                field("hours", &GoogleProfileSection::hours),
                field("description", &GoogleProfileSection::description),
                field("review_sample", &GoogleProfileSection::review_sample),
                field("panel_url", &GoogleProfileSection::panel_url),
                field("collected_at", &GoogleProfileSection::collected_at),
                field("source", &GoogleProfileSection::source),
            }};
}

GoogleProfileSection GoogleProfileSection::not_assessed(std::string collected_at) {
    return {.collected_at = std::move(collected_at), .source = not_assessed_source};
}

}  // namespace korvalune
