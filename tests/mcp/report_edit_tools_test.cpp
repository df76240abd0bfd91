/*
 * Checks the tools that change a finished report: its measured data, written texts, extras and
 * pictures, and the contact kept in the settings. The fixture puts reports straight into the store
 * in the state a test needs, and each edit goes through a tool call. The results are then read
 * from the reply, from a later call or from the database, to show both what changed and what was
 * left alone.
 */
#include "mcp/report_fixture.h"
#include "reports/agent/ai_guide.h"
#include "reports/agent/edits.h"
#include "support/pictures.h"

namespace korvalune::test {
namespace {

using testing::HasSubstr;
using testing::StartsWith;

// Gives one trust field of several, so the reply has to list the others as still open.
constexpr const char* trust_data =
    R"({"section":"trustSecurity","payload":{"https":true},"method":"Loaded the site"})";
constexpr const char* headline = R"({"section":"headline","text":"Hello"})";

TEST_F(ReportTools, SuppliedDataIsRescoredEvenInAClientAudit) {
    const std::string id = complete_report(ReportKind::Client);
    const Json reply = must(call("report_set_data", id, json(trust_data)));
    EXPECT_EQ(reply["open_fields"], json(R"(["www_redirects","spf","dmarc"])"));
    // The fields still open do not count against the score.
    EXPECT_EQ(reply["score"]["overall"], 100);

    const ReportRecord stored = *must(app.db().get_report(id));
    EXPECT_EQ(json(*stored.score_json)["categories"], reply["score"]["categories"]);
    // The fixture stores version 1, so this shows that the edit replaced the stored score.
    EXPECT_EQ(stored.score_version, 2u);
}

TEST_F(ReportTools, CopyAndExtrasLeaveEachOtherAlone) {
    const std::string id = complete_report();
    must(
        call("report_set_extras", id, json(R"({"goal":" more calls ","money":{"avg_customer_value":150}})")));
    // The other eight texts, and a contact to answer the leave-behind.
    EXPECT_EQ(must(call("report_set_section", id, json(headline)))["needs"].items().size(), 9u);
    // A null group leaves what was stored, so the customer value of 150 survives, while a null
    // goal in the next call clears the goal. Fields of a group that were not given come back as
    // null.
    EXPECT_EQ(
        must(call("report_set_extras", id, json(R"({"money":null,"brand":{"contact_name":"Me"}})"))).dump(),
        R"({"brand":{"contact_name":"Me","contact_phone":null,"contact_url":null},"goal":"more calls",)"
        R"("money":{"avg_customer_value":150.0,"lost_customers_per_month":null}})");
    EXPECT_EQ(must(call("report_set_extras", id, json(R"({"goal":null})")))["goal"], Json());
    EXPECT_EQ(must(get_report_extras(app.db(), id)).ai->headline, "Hello");

    // Takes away the written texts alone; the brand and money set above have to outlast it.
    must(call("report_clear_ai", id));
    const ReportExtras extras = must(get_report_extras(app.db(), id));
    EXPECT_TRUE(!extras.ai && extras.brand && extras.money);
}

TEST_F(ReportTools, NeedsAskForAContactToAnswerAndForTheMissingPictureOfAMeasuredMap) {
    // Drops the needs that name a text to be written, so the lists below hold just the contact and
    // the pictures.
    const auto other_needs = [](const Json& needs) {
        const auto& texts = enumeration_of<AiWritableField>().words;
        std::vector<std::string> fields;
        for (const Json& need : needs.items()) {
            const std::string field(*need["field"].as_text());
            if (std::ranges::count(texts, field) == 0) fields.push_back(field);
        }
        return fields;
    };
    const auto needs_of = [&](const std::string& id) {
        return other_needs(must(call("report_get", id))["needs"]);
    };
    // One measured point is enough for the report to miss a picture of its map.
    const std::string id = complete_report(
        ReportKind::Prospect, {.map_visibility = {.found_points = 1, .total_points = 1, .point_ranks = {1}}});
    EXPECT_THAT(needs_of(id), testing::ElementsAre("contact", "grid"));
    EXPECT_THAT(other_needs(must(call("report_set_section", id, json(headline)))["needs"]),
                testing::ElementsAre("contact", "grid"));

    // A name alone gives the reader no way to answer.
    must(call_tool(app, "report_set_config", json(R"({"contact":{"name":"Harbour Agency"}})")));
    EXPECT_THAT(needs_of(id), testing::ElementsAre("contact", "grid"));
    // Set on this report alone, so it answers the need here but not for the reports made further
    // down.
    must(call("report_set_extras", id, json(R"({"brand":{"contact_url":"https://agency.example/"}})")));
    EXPECT_THAT(needs_of(id), testing::ElementsAre("grid"));

    const fs::path grid = home() / "grid.png";
    must(write_file(grid, plain_picture(".png", 64, 48)));
    must(call("report_set_assets", id,
              Json::object({{"grid", grid.string()}, {"method", "Exported the scan's grid"}})));
    EXPECT_THAT(needs_of(id), testing::IsEmpty());

    // A map that was never measured has no picture to miss, and a client audit is never rendered.
    must(call_tool(app, "report_set_config", json(R"({"contact":{"name":null}})")));
    EXPECT_THAT(needs_of(complete_report()), testing::ElementsAre("contact"));
    EXPECT_EQ(must(call("report_get", complete_report(ReportKind::Client)))["needs"], Json::array());
}

TEST_F(ReportTools, BadInputIsRefusedAndAReportInTheWrongStateIsAnError) {
    const std::string complete = complete_report();
    const std::string failed = queued_report();
    // Fails straight from the queue, so there are no collected sections to edit.
    must(app.db().fail_report(failed, "no browser"));
    // Input that a tool turns down mostly starts with "refused", while a report in the wrong state
    // gives an error with a code. The control character in the goal is bad input that gives an
    // error too. A report that is merely queued counts as still collecting, and section names are
    // matched with their case.
    const std::tuple<const char*, std::string, const char*, const char*> cases[] = {
        {"report_set_section", complete_report(ReportKind::Client), headline,
         "refused: This is a client audit"},
        {"report_set_section", complete, R"({"section":"Headline","text":"x"})",
         "refused: Unknown report section 'Headline'"},
        {"report_set_section", complete, R"({"section":"headline","text":" "})",
         "refused: headline must not be empty"},
        {"report_set_data", complete, R"({"section":"x","payload":null,"method":""})",
         "refused: section 'x' is not"},
        {"report_set_extras", complete, R"({"brand":null})", "refused: Nothing to set"},
        {"report_set_extras", complete, R"({"goal":"a\u0007"})",
         "error -32603: goal contains control characters"},
        {"report_set_data", queued_report(), trust_data, "error -32603: report still collecting"},
        {"report_set_data", failed, trust_data,
         "error -32603: report collection failed, so there is nothing to edit (last error: no browser)"},
        {"report_clear_ai", "x", "{}", "error -32603: Report x not found or not complete"},
    };
    for (const auto& [tool, id, arguments, error] : cases) {
        EXPECT_THAT(error_of(call(tool, id, json(arguments))), StartsWith(error));
    }
    // None of the calls above may have written extras, not even the one whose goal failed late.
    EXPECT_EQ(must(app.db().get_report_extras_json(complete)), "");
}

TEST_F(ReportTools, ContactDefaultsChangeFieldByField) {
    const auto set = [&](const char* contact) {
        return call_tool(app, "report_set_config", Json::object({{"contact", json(contact)}}));
    };
    must(set(R"({"name":" Agency ","phone":"555","url":"https://agency.example"})"));
    // The name is not mentioned and so stays, and null clears the phone. The address is not a web
    // address and reads back as null, without an error.
    must(set(R"({"phone":null,"url":"ftp://agency.example"})"));
    // A field that is not known is not stored; with nothing else in the call, there is nothing to
    // set.
    EXPECT_THAT(error_of(set(R"({"fax":"1"})")), HasSubstr("Nothing to set"));
    EXPECT_EQ(must(call_tool_for_text(app, "report_get_config")),
              R"({"contact":{"name":"Agency","phone":null,"url":null}})");
}

}  // namespace
}  // namespace korvalune::test
