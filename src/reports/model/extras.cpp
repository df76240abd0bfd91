/*
 * Describes the extras of a report as records that pair each JSON key with a member, and turns the
 * whole set into stored text and back. ReportExtras is the root: its members have records of their
 * own, and AiOverrides in turn holds the fix items and the close pitch. The quoted names are the
 * stored keys, so a renamed member can keep its key, while a changed key no longer matches the
 * texts already stored.
 */
#include "reports/model/extras.h"

namespace korvalune {

// Unlike the records that hold it, a fix item turns down keys it does not list. Removing a field
// here therefore makes stored plans that still carry its key unreadable, and extras_from_json then
// gives back empty extras.
Record<FixItem> FixItem::record() {
    return Record<FixItem>("FixItem",
                           {
                               field("gap", &FixItem::gap),
                               field("fix", &FixItem::fix),
                               field("effect", &FixItem::effect),
                           })
        .denying_unknown_keys();
}

Record<ClosePitch> ClosePitch::record() {
    return Record<ClosePitch>("ClosePitch",
                              {
                                  field("cta", &ClosePitch::cta),
                                  field("steps", &ClosePitch::steps),
                              })
        .denying_unknown_keys();
}

Record<AiOverrides> AiOverrides::record() {
    return {"AiOverrides",
            {
                field("headline", &AiOverrides::headline),
                field("summary", &AiOverrides::summary),
                field("highlights", &AiOverrides::highlights),
                field("design_critique", &AiOverrides::design_critique),
                field("fix_plan", &AiOverrides::fix_plan),
                field("close_pitch", &AiOverrides::close_pitch),
                field("outreach_email", &AiOverrides::outreach_email),
                field("outreach_dm", &AiOverrides::outreach_dm),
                field("outreach_walk_in", &AiOverrides::outreach_walk_in),
                field("tone", &AiOverrides::tone),
                field("model", &AiOverrides::model),
                field("generated_at", &AiOverrides::generated_at),
            }};
}

Record<BrandOverrides> BrandOverrides::record() {
    return {"BrandOverrides",
            {
                field("contact_name", &BrandOverrides::contact_name),
                field("contact_phone", &BrandOverrides::contact_phone),
                field("contact_url", &BrandOverrides::contact_url),
            }};
}

Record<MoneyInputs> MoneyInputs::record() {
    return {"MoneyInputs",
            {
                field("avg_customer_value", &MoneyInputs::avg_customer_value),
                field("lost_customers_per_month", &MoneyInputs::lost_customers_per_month),
            }};
}

Record<MarketData> MarketData::record() {
    return {"MarketData",
            {
                field("keyword", &MarketData::keyword),
                field("monthly_searches", &MarketData::monthly_searches),
                field("source", &MarketData::source),
                field("collected_at", &MarketData::collected_at),
                field("error", &MarketData::error),
            }};
}

// Each part is optional by itself, so a report can have, say, a goal and money figures without any
// assistant texts.
Record<ReportExtras> ReportExtras::record() {
    return {"ReportExtras",
            {
                field("ai", &ReportExtras::ai),
                field("brand", &ReportExtras::brand),
                field("money", &ReportExtras::money),
                field("market", &ReportExtras::market),
                field("goal", &ReportExtras::goal),
            }};
}

std::string extras_to_json(const ReportExtras& extras) {
    return to_json_text(extras);
}

// Reading is all or nothing: a fault inside "money" also loses the texts under "ai", because the
// fallback replaces the whole object. The caller gets no error and cannot tell a damaged text from
// extras that were never set.
ReportExtras extras_from_json(std::string_view text) {
    return from_json_text<ReportExtras>(text).value_or(ReportExtras{});
}

}  // namespace korvalune
