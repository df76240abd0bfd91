#include "reports/agent/extras_rules.h"

#include "base/text.h"
#include "support/results.h"

namespace korvalune::test {
namespace {

using testing::StartsWith;
using Field = AiWritableField;

TEST(AiFields, AreStoredTrimmedAndLeaveTheGuide) {
    const std::string item = R"({"gap":" g ","fix":"f","effect":"e"})";
    const std::string longest = join(std::vector<std::string>(90, "é"), "");
    AiOverrides ai;
    must(apply_ai_field(ai, Field::Headline, " \n" + longest + " "));
    must(apply_ai_field(ai, Field::FixPlan, fmt::format("[{0},{0},{0}]", item)));
    must(apply_ai_field(ai, Field::ClosePitch, R"({"cta":"Call","steps":["a"," b ","c"]})"));
    EXPECT_EQ(ai.headline, longest);
    EXPECT_EQ(ai.fix_plan->at(2).gap + ai.close_pitch->steps.at(1), "gb");

    const std::vector<ReportNeed> needs = ai_needs({.ai = ai});
    EXPECT_EQ(needs.size(), 6u);
    EXPECT_EQ(needs.front().field, "summary");
    EXPECT_EQ(ai_needs({}).size(), 9u);
}

TEST(AiFields, AreRefusedRatherThanCut) {
    const std::tuple<Field, std::string, const char*> cases[] = {
        {Field::Headline, std::string(91, 'x'), "headline is 91 characters; the maximum is 90"},
        {Field::OutreachDm, " \n", "outreach_dm must not be empty"},
        {Field::Summary, "a\r\nb", "summary contains control characters"},
        {Field::Highlights, R"(["a","b"])", "highlights must have 3 to 4 items, got 2"},
        {Field::Highlights, R"(["a","b\u0007","c"])", "highlights item 2 contains control characters"},
        {Field::Highlights, R"("a")", "highlights must be a JSON array of strings: invalid type"},
        {Field::FixPlan, R"([{"gap":"g","fix":"f","effect":"e","x":1}])",
         R"(fix_plan must be a JSON array of {"gap", "fix", "effect"} objects: unknown field `x`)"},
        {Field::ClosePitch, R"({"cta":"Call","steps":["a"]})",
         "close_pitch must have exactly 3 steps, got 1"},
    };
    for (const auto& [field, text, error] : cases) {
        AiOverrides ai;
        EXPECT_THAT(error_of(apply_ai_field(ai, field, text)), StartsWith(error));
        EXPECT_EQ(ai, AiOverrides());
    }
}

TEST(Extras, AreCheckedAsAWhole) {
    EXPECT_TRUE(validate_extras({.ai = AiOverrides{.headline = std::string(120, 'x')},
                                 .brand = BrandOverrides{.contact_url = " HTTPS://agency.example"}}));
    const std::pair<ReportExtras, const char*> cases[] = {
        {{.ai = AiOverrides{.tone = "Plain"}},
         R"(tone must be one of ["plain", "friendly", "cheeky"], got 'Plain')"},
        {{.brand = BrandOverrides{.contact_url = "javascript:alert(1)"}},
         "brand.contact_url must be an absolute"},
        {{.money = MoneyInputs{0, -5}}, "lost_customers_per_month must be zero or more (got -5)"},
        {{.market = MarketData{.keyword = "plumber"}}, "market.source must not be empty"},
    };
    for (const auto& [extras, error] : cases) {
        EXPECT_THAT(error_of(validate_extras(extras)), StartsWith(error));
    }
}

}  // namespace
}  // namespace korvalune::test
