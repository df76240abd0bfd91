/*
 * Checks how a report's optional extras are written to JSON text and read back. Writing gives a
 * fixed order of keys with null for whatever is unset, and reading that text returns an equal
 * value. Reading is strict: one damaged part anywhere gives back empty extras, while an unknown
 * key at the top level is ignored.
 */
#include "reports/model/extras.h"

#include <gtest/gtest.h>

namespace korvalune {
namespace {

TEST(Extras, StoredFormHasEveryKeyInOrderAndReadsBack) {
    // Fields are left unset at several levels, so the expected text shows null for single fields
    // as well as for the whole goal.
    const ReportExtras extras{
        .ai = AiOverrides{.headline = "Café \"One\"",
                          .fix_plan = {{FixItem{"g", "f", "e"}}},
                          .close_pitch = ClosePitch{"Call", {"a", "b"}}},
        .brand = BrandOverrides{.contact_phone = "555"},
        .money = MoneyInputs{.avg_customer_value = 250},
        .market = MarketData{"dentist", 880, "volume", "2026-03-03T00:00:00Z"},
    };
    const std::string stored = extras_to_json(extras);

    // Compared as text, because parsing would hide the order of the keys. The whole number 250 is
    // written as 250.0, and é stays as it is while quotes are escaped.
    EXPECT_EQ(
        stored,
        R"({"ai":{"headline":"Café \"One\"","summary":null,"highlights":null,"design_critique":null,)"
        R"("fix_plan":[{"gap":"g","fix":"f","effect":"e"}],"close_pitch":{"cta":"Call","steps":["a","b"]},)"
        R"("outreach_email":null,"outreach_dm":null,"outreach_walk_in":null,"tone":null,"model":null,)"
        R"("generated_at":null},"brand":{"contact_name":null,"contact_phone":"555","contact_url":null},)"
        R"("money":{"avg_customer_value":250.0,"lost_customers_per_month":null},)"
        R"("market":{"keyword":"dentist","monthly_searches":880,"source":"volume",)"
        R"("collected_at":"2026-03-03T00:00:00Z","error":null},"goal":null})");
    EXPECT_EQ(extras_from_json(stored), extras);
}

TEST(Extras, UnknownKeysAreSkipped) {
    EXPECT_EQ(extras_from_json(R"({"goal":"calls","later":[1]})"), ReportExtras{.goal = "calls"});
}

TEST(Extras, DamageAnywhereReadsAsNothingSet) {
    // A valid goal comes first in most of these, so keeping the readable part would show up as a
    // difference. Unlike at the top level, unknown keys inside a fix item or the closing pitch
    // count as damage, as do repeated keys, missing fields and a fractional search count.
    for (
        const char* text : {
            "",
            "null",
            R"({"goal":"a"} x)",
            R"({"goal":"a","goal":"b"})",
            R"({"goal":"a","ai":{"tone":3}})",
            R"({"goal":"a","ai":{"fix_plan":[{"gap":"g","fix":"f"}]}})",
            R"({"goal":"a","ai":{"fix_plan":[{"gap":"g","fix":"f","effect":"e","cost":1}]}})",
            R"({"goal":"a","ai":{"close_pitch":{"cta":"c","steps":[],"more":1}}})",
            R"({"goal":"a","market":{"keyword":"k","source":"s"}})",
            R"({"goal":"a","market":{"keyword":"k","source":"s","collected_at":"t","monthly_searches":1.5}})",
        }) {
        EXPECT_EQ(extras_from_json(text), ReportExtras{}) << text;
    }
}

}  // namespace
}  // namespace korvalune
