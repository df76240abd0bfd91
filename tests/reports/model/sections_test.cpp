#include "reports/model/sections.h"

#include "base/text.h"
#include "support/paths.h"
#include "support/results.h"

namespace korvalune::test {
namespace {

using testing::StartsWith;

/// The fixture has no blank inside a text, so that dropping white space gives the stored form.
std::string stored_sections() {
    return join(split_words(fixture("reports/model/stored_sections.json")), "");
}

TEST(ReportSections, AStoredReportIsWrittenBackByteForByte) {
    EXPECT_EQ(to_json_text(must(from_json_text<ReportSections>(stored_sections()))), stored_sections());
}

TEST(ReportSections, AReportStoredBeforeItsLaterFieldsReadsWithoutThem) {
    Json stored = json(stored_sections());
    for (const auto& [section, key] :
         {std::pair{"conversion_tracking", "retired_analytics_only"},
          std::pair{"ai_readiness", "robots_txt_found"}, std::pair{"trust_security", "mixed_content"}}) {
        Json older = stored[section];
        older.erase(key);
        stored.set(section, older);
    }
    EXPECT_EQ(to_json_text(must(from_json<ReportSections>(stored))), stored_sections());
}

TEST(ReportSections, OnlyTheSevenSectionsAreRequired) {
    Json stored = json(stored_sections());
    for (const char* key : {"blockers", "agent_supplied", "grid_capture"}) {
        stored.erase(key);
    }
    EXPECT_THAT(to_json_text(must(from_json<ReportSections>(stored))),
                testing::EndsWith(R"("blockers":[],"agent_supplied":[],"grid_capture":null})"));
    EXPECT_THAT(error_of(from_json_text<ReportSections>("{}")), StartsWith("missing field `map_visibility`"));
}

TEST(ReportSections, AMeasurementIsNamedByItsOneKey) {
    const auto read = [](const std::string& measurement) {
        return from_json_text<WebsiteSpeedSection>(R"({"collected_at":"","source":"","measurement":)" +
                                                   measurement + "}");
    };
    const std::string lab =
        R"({"psi":{"lcp_ms":1.5,"cls":0.0,"ttfb_ms":2.0,"performance_score":null,"field_data_present":true}})";
    EXPECT_THAT(to_json_text(must(read(lab))), testing::HasSubstr(lab));

    const std::pair<std::string, std::string> refusals[] = {
        {R"({"lab":{}})", "unknown variant `lab`, expected `local` or `psi` at line 1"},
        {R"({"psi":{"lcp_ms":1,"cls":0,"ttfb_ms":2}})", "missing field `field_data_present`"},
        {R"({"local":7})", "invalid type: integer `7`, expected struct variant SpeedMeasurement::Local"},
        {R"({"local":{},"psi":{}})", "invalid type: map"},
        {R"("local")", "invalid type: string"},
    };
    for (const auto& [measurement, error] : refusals) {
        EXPECT_THAT(error_of(read(measurement)), StartsWith(error));
    }
}

}  // namespace
}  // namespace korvalune::test
