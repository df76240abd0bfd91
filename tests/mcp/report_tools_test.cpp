#include "credentials/credentials.h"
#include "mcp/report_fixture.h"
#include "reports/agent/edits.h"
#include "support/http_stand_in.h"
#include "support/pictures.h"

namespace korvalune::test {
namespace {

using testing::HasSubstr;
using testing::StartsWith;

TEST_F(ReportTools, CreatingReusesAReportUnlessToldNotTo) {
    const std::string existing = complete_report();
    // The blanks check that the place id is trimmed before it is looked up.
    Json arguments = Json::object({{"scan_id", scan.id}, {"place_id", " rival "}});
    const Json reused = must(call_tool(app, "report_create", arguments));
    EXPECT_EQ(Json::array({reused["id"], reused["reused"]}), Json::array({existing, true}));

    arguments.set("force_new", true);
    const Json fresh = must(call_tool(app, "report_create", arguments));
    EXPECT_EQ(Json::array({fresh["business_name"], fresh["reused"], fresh["queue_position"]}),
              Json::array({"Rival", false, 1}));
    // No page answers its request for a picture, so it is still being collected.
    EXPECT_THAT(error_of(call("report_delete", std::string(*fresh["id"].as_text()))),
                HasSubstr("report is still"));

    // The error lists the businesses that the scan does hold, and the failed call adds no row, so
    // the list below has the stored report and the forced one.
    arguments.set("place_id", "unseen");
    EXPECT_THAT(error_of(call_tool(app, "report_create", arguments)),
                testing::AllOf(StartsWith("error"), HasSubstr("Rival")));
    EXPECT_EQ(must(call_tool(app, "report_list")).items().size(), 2u);
}

TEST_F(ReportTools, AStoredScoreThatCannotBeReadHasNoOverallAnywhere) {
    const std::string readable = complete_report();
    const Json overall = must(call("report_get", readable))["report"]["overall_score"];
    // If this were null too, the comparisons with a broken score would prove nothing.
    ASSERT_TRUE(overall.as_integer());
    const auto overall_in = [](const Json& rows, const std::string& id) {
        for (const Json& row : rows.items()) {
            if (row["id"] == id) return row["overall_score"];
        }
        // Differs from null, so that a row missing from the list cannot pass for one without a
        // score.
        return Json("absent");
    };
    // All three are valid JSON but not a whole score. Two even hold an overall of 71, which must
    // not be shown when the rest cannot be read.
    for (const char* stored : {R"({"overall":71})", R"({"overall":71,"categories":{}})", "71"}) {
        const std::string broken = complete_report();
        // Written past the store, since the fixture only saves scores that it has computed.
        run_sql(app.db().path(),
                fmt::format("UPDATE reports SET score_json = '{}' WHERE id = '{}'", stored, broken));
        EXPECT_EQ(must(call("report_get", broken))["score"], Json()) << stored;
        EXPECT_EQ(must(call("report_get", broken))["report"]["overall_score"], Json()) << stored;

        const Json listed = must(call_tool(app, "report_list"));
        EXPECT_EQ(overall_in(listed, broken), Json()) << stored;
        EXPECT_EQ(overall_in(listed, readable), overall) << stored;
        EXPECT_EQ(overall_in(must(call("report_get", readable))["comparables"], broken), Json()) << stored;
        // The newest finished report is reused, which in each round is the one just broken, and
        // its missing score must not stop that.
        const Json reused = must(
            call_tool(app, "report_create", Json::object({{"scan_id", scan.id}, {"place_id", "rival"}})));
        EXPECT_EQ(Json::array({reused["id"], reused["overall_score"]}), Json::array({broken, nullptr}))
            << stored;
    }
}

TEST_F(ReportTools, AFullQueueLeavesNoRowBehind) {
    const Json arguments = Json::object({{"scan_id", scan.id}, {"place_id", "rival"}, {"force_new", true}});
    size_t created = 0;
    Result<Json> reply;
    // Asks until the queue refuses, so the test does not depend on its length.
    while ((reply = call_tool(app, "report_create", arguments))) {
        ++created;
    }
    EXPECT_EQ(reply.error(), "error -32603: Report queue is full");
    // The refused request must not have stored a report before it found the queue full.
    EXPECT_EQ(must(call_tool(app, "report_list")).items().size(), created);
}

TEST_F(ReportTools, AClientAuditFindsTheNewestScanThatListsTheClient) {
    // A blank place id counts as none, so the client is looked for by the project's business name.
    const Json arguments = Json::object({{"project_id", project.id}, {"place_id", " "}});
    EXPECT_THAT(error_of(call_tool(app, "client_audit_create", arguments)),
                testing::AllOf(StartsWith("refused: No business named 'Perth Plumbing'"),
                               testing::EndsWith(": Rival (rival)")));

    // Older than the fixture's scan, which does not list the client. The audit has to pass over
    // the newer one, and to match the name in spite of its case and leading blank.
    const Scan older = store_scan(app.db(), project, {{{.name = " PERTH plumbing", .place_id = "own"}}}, "x",
                                  "2026-01-01T00:00:00Z");
    const Json audit = must(call_tool(app, "client_audit_create", arguments));
    EXPECT_EQ(Json::array({audit["kind"], audit["scan_id"], audit["place_id"]}),
              Json::array({"client", older.id, "own"}));
    EXPECT_THAT(error_of(call_tool(
                    app, "client_audit_create",
                    Json::object({{"project_id", store_project(app.db()).id}, {"scan_id", older.id}}))),
                HasSubstr("belongs to another project"));

    // A client typed without its accent, whom the map lists with it, as the scan's ranks find it.
    Project typed = sample_project();
    // The map also writes "and" where this name has "&", and the two must match as well.
    typed.business_name = "Grillhouse Nader & Sons";
    store_project(app.db(), typed);
    store_scan(app.db(), typed, {{{.name = "Grillhouse Nàder and Sons", .place_id = "nader"}}});
    EXPECT_EQ(
        must(call_tool(app, "client_audit_create", Json::object({{"project_id", typed.id}})))["place_id"],
        "nader");
}

TEST_F(ReportTools, ASuppliedScreenshotLiftsItsBlocker) {
    const std::string id =
        complete_report(ReportKind::Prospect, {.blockers = {{"website_speed", "bot_wall", "Blocked"}}});
    const Json before = must(call("report_get", id));
    // The fixture saved the score as version 1, which is why it counts as stale at first.
    EXPECT_EQ(Json::array({before["website_capture"], before["stale_score"], before["ai"]}),
              json(R"(["blocked",true,null])"));
    EXPECT_NE(before.find("blockers_note"), nullptr);

    // The ending in capitals must be accepted like the usual one.
    const std::string shot = home() / "shot.PNG";
    const std::string broken = home() / "broken.png";
    must(write_file(shot, plain_picture(".png", 64, 48)));
    must(write_file(broken, "text"));
    // Each call brings a good desktop picture along with the slot under test, so that a bad
    // picture is met in the middle of a call and not alone.
    const auto supply = [&](const char* slot, const std::string& path) {
        return call("report_set_assets", id,
                    Json::object({{"desktop", shot}, {slot, path}, {"method", "Took it by hand"}}));
    };
    EXPECT_EQ(error_of(supply("grid", broken)), "refused: grid: " + broken + " is not a PNG or JPEG image");
    // The ending is checked before the folder is, so this is refused for its name. The next path
    // has a proper ending and is refused for where it lies.
    EXPECT_EQ(error_of(supply("grid", "/proc/self/environ")),
              "refused: grid: the file must be a .png, .jpg or .jpeg image");
    EXPECT_THAT(error_of(supply("grid", "/etc/shot.png")),
                StartsWith("refused: grid: Export path must be within"));

    // The grid's file cannot be written, so only its slot is emptied again.
    must(create_folder(app.desktop.folders.data / "reports" / id / "grid.jpg"));
    EXPECT_THAT(error_of(supply("grid", shot)),
                HasSubstr("those slots are still empty: grid; stored successfully: desktop"));
    // The desktop picture that was stored lifts the blocker and brings a new score, so neither
    // waits for the slot that failed.
    const Json after = must(call("report_get", id));
    EXPECT_EQ(Json::array({after["website_capture"], after["stale_score"], after["blockers_note"],
                           after["sections"]["map_visibility"]["grid_asset"]}),
              json(R"(["ok",false,null,null])"));
    // Pictures are kept as JPEG under the slot's own name, whatever the file supplied was called.
    EXPECT_EQ(must(call("report_get_assets", id))[0]["name"], "screenshot-desktop.jpg");

    must(call("report_delete", id));
    // Deleting a report takes its folder along, including the folder that stood in for the grid's
    // file.
    EXPECT_TRUE(fs::is_empty(app.desktop.folders.data / "reports"));
}

TEST_F(ReportTools, ABrokenPictureFillsNoSlotAndASoundOneCanFollow) {
    const std::string id = complete_report();
    const std::string whole = noisy_png(50, 50);
    // Each of these is cut or short of rows but still named as a PNG, so only decoding the picture
    // can find it out.
    const std::pair<const char*, std::string> broken[] = {
        {"cut after 60 bytes", whole.substr(0, 60)},
        {"cut after 100 bytes", whole.substr(0, 100)},
        {"10 of its 50 rows", noisy_png(50, 50, 10)},
    };
    const fs::path sound = home() / "sound.png";
    must(write_file(sound, whole));
    const fs::path folder = app.desktop.folders.data / "reports" / id;
    for (const char* slot : {"desktop", "mobile", "grid", "competitor"}) {
        for (const auto& [name, bytes] : broken) {
            const fs::path path = home() / "broken.png";
            must(write_file(path, bytes));
            const std::string error =
                error_of(call("report_set_assets", id,
                              Json::object({{slot, path.string()}, {"method", "Took it by hand"}})));
            EXPECT_THAT(error,
                        StartsWith(fmt::format("refused: {}: {} is not a decodable PNG or JPEG image: ", slot,
                                               path.string())))
                << slot << ", " << name;
            // The message must go on after its last colon, which means that the decoder's reason
            // was passed on.
            EXPECT_FALSE(error.ends_with(": ")) << slot << ", " << name;
            // A refused picture must leave no file behind, whether or not the report's folder was
            // made.
            EXPECT_TRUE(!fs::exists(folder) || fs::is_empty(folder)) << slot << ", " << name;
        }
        const Json filled = must(call("report_set_assets", id,
                                      Json::object({{slot, sound.string()}, {"method", "Took it by hand"}})));
        EXPECT_EQ(filled["filled"], Json::array({slot}));
        // Empties the folder for the next slot, whose broken pictures are expected to leave
        // nothing in it.
        fs::remove_all(folder);
    }
}

TEST_F(ReportTools, AComparisonPutsTheOlderReportFirst) {
    // The order of the calls decides which report is older, so the two below must not be swapped.
    const auto report = [&](uint32_t found, double avg_rank, std::optional<double> rating) {
        return complete_report(
            ReportKind::Prospect,
            {.map_visibility = {.found_points = found, .total_points = 3, .avg_rank = avg_rank},
             .google_profile = {.rating = rating}});
    };
    const std::string older = report(1, 4, std::nullopt);
    const std::string newer = report(3, 2.25, 4.5);
    // Asked from the newer report, yet its figures have to land under "after".
    const Json rows = must(call("report_compare", newer, Json::object({{"other_id", older}})))["rows"];
    // A rank that falls from 4 to 2.25 is better, and ranks are shown to one decimal. One of 3
    // points is 33.3%. Without an earlier rating there is no telling whether 4.5 is better, so
    // that is null.
    EXPECT_EQ(Json::array({rows[2], rows[3], rows[4]}), json(R"([
        {"label": "Average map rank", "before": "4.0", "after": "2.2", "better": true},
        {"label": "Grid coverage", "before": "33.3%", "after": "100%", "better": true},
        {"label": "Rating", "before": null, "after": "4.5", "better": null}])"));

    const std::string audit = complete_report(ReportKind::Client);
    EXPECT_THAT(error_of(call("report_compare", newer, Json::object({{"other_id", audit}}))),
                HasSubstr("(prospect vs client)"));
    // The client audit is not offered for comparison, which leaves the older prospect report.
    EXPECT_EQ(must(call("report_get", newer))["comparables"].items().size(), 1u);
}

TEST_F(ReportTools, AMapSearchedNowhereHasNoSharesToCompare) {
    // Has no searched points, so a share would divide by zero. It is shown as null and not as 0%,
    // which would make the later 50% look like a gain.
    const std::string older = complete_report();
    const std::string newer = complete_report(
        ReportKind::Prospect,
        {.map_visibility = {.found_points = 1, .total_points = 2, .top3_count = 1, .top3_pct = 50}});
    const Json rows = must(call("report_compare", newer, Json::object({{"other_id", older}})))["rows"];
    EXPECT_EQ(Json::array({rows[1], rows[3]}), json(R"([
        {"label": "Top 3 map presence", "before": null, "after": "50%", "better": null},
        {"label": "Grid coverage", "before": null, "after": "50%", "better": null}])"));
}

TEST_F(ReportTools, WithoutChromeHtmlIsStillWrittenAndAnOlderPdfStays) {
    must(app.db().update_settings(
        {.chrome_path = "/no/chrome", .report_contact_name = "Agency", .report_contact_phone = "555 0100"}));
    const std::string id = complete_report();
    // The report's own contact name wins over the one in the settings, while the phone it does not
    // give still comes from there.
    must(call("report_set_extras", id, json(R"({"brand":{"contact_name":"Someone Else"}})")));
    // From here on the report has to be rendered from its own row alone.
    must(app.db().delete_scan(scan.id));
    const auto render = [&](const char* format, const fs::path& path) {
        return call("report_render", id,
                    Json::object({{"format", format}, {"path", path.string()}, {"mode", "leave_behind"}}));
    };

    // The scan measured no map, so the sheets are the story, the fixes and the close.
    const Json reply = must(render("html", home() / "a.html"));
    // Whether a sheet overflows can only be measured in a browser, so without Chrome the reply
    // says that it was not checked.
    EXPECT_EQ(Json::array({reply["pages"], reply["overflow_checked"]}), json("[3,false]"));
    EXPECT_THAT(must(read_file(home() / "a.html")),
                testing::AllOf(HasSubstr("Someone Else"), HasSubstr("555 0100")));

    // A failed export must not empty or replace the file that was there before.
    must(write_file(home() / "a.pdf", "older"));
    EXPECT_THAT(error_of(render("pdf", home() / "a.pdf")),
                HasSubstr("Chrome is required to export a PDF report"));
    EXPECT_EQ(must(read_file(home() / "a.pdf")), "older");
    // The link lies in the allowed folder but points out of it. Checking the link's own path would
    // let the page be written outside.
    fs::create_symlink(temporary() / "outside.html", home() / "link.html");
    EXPECT_FALSE(render("html", home() / "link.html"));
    EXPECT_FALSE(fs::exists(temporary() / "outside.html"));
}

TEST_F(ReportTools, AReportSpeaksOfTheBusinessItsScanAndEveryFixAfterTheScanIsGone) {
    // The project's name differs from the business so that the pages can be searched for it: it
    // must not reach the reader.
    project.name = "Floreat Forno (pitch)";
    must(app.db().update_project(project));
    must(app.db().update_settings({.chrome_path = "/no/chrome", .report_contact_name = "Agency"}));
    // The report takes the keyword, spacing and time from the scan when it is created, which is
    // what lets the pages name them once the scan is gone.
    const Json created =
        must(call_tool(app, "report_create", Json::object({{"scan_id", scan.id}, {"place_id", "rival"}})));
    EXPECT_EQ(
        Json::array({created["scan_keyword"], created["grid_spacing_meters"], created["scan_completed_at"]}),
        json(R"(["plumber",500.0,"2026-03-01T10:00:00+00:00"])"));

    const ReportSections sections{
        .map_visibility = {.found_points = 2, .total_points = 2, .point_ranks = {1, 2}}};
    const std::string id = complete_report(ReportKind::Prospect, sections);
    const Json needs = must(call("report_get", id))["needs"];
    EXPECT_THAT(std::string(*needs[4]["description"].as_text()), HasSubstr("room for the first 3 only"));
    // Five fixes are two more than the sheets have room for, so the sheets must drop some and the
    // full report must not.
    std::string plan = "[";
    for (int item = 1; item <= 5; ++item) {
        plan += fmt::format(R"({}{{"gap":"Gap {}","fix":"Fix it","effect":"More calls"}})",
                            item > 1 ? "," : "", item);
    }
    must(call("report_set_section", id, Json::object({{"section", "fix_plan"}, {"text", plan + "]"}})));
    must(app.db().delete_scan(scan.id));

    const auto render = [&](const char* mode, const char* name) {
        const fs::path path = home() / name;
        const Json reply =
            must(call("report_render", id,
                      Json::object({{"format", "html"}, {"path", path.string()}, {"mode", mode}})));
        return std::pair{reply, must(read_file(path))};
    };
    const auto [full_reply, full] = render("full", "full.html");
    const auto [sheets_reply, sheets] = render("leave_behind", "sheets.html");
    for (const std::string& page : {full, sheets}) {
        EXPECT_THAT(page, testing::Not(HasSubstr("(pitch)")));
        // Two blanks in a row would mean that the keyword was missing from the middle of the
        // sentence.
        EXPECT_THAT(page, testing::Not(HasSubstr("searched  on")));
    }
    // The bracket that opens the next tag makes sure that nothing follows the keyword, and
    // likewise the date below.
    EXPECT_THAT(full, HasSubstr("Rival &middot; Keyword: plumber<"));
    EXPECT_THAT(full, HasSubstr("Scanned 1 Mar 2026<"));
    EXPECT_THAT(full, HasSubstr("Gap 5"));
    // The report holds no picture of its map, so the spacing is told on sheet 1 alone.
    EXPECT_THAT(sheets, HasSubstr(", each about 500 m apart,"));
    EXPECT_THAT(sheets, HasSubstr("The map picture is missing from this report"));
    EXPECT_THAT(sheets, testing::Not(HasSubstr("Gap 4")));
    // Each fix left out is told on its own. It counts 0 px because it was dropped and does not run
    // over the sheet.
    EXPECT_EQ(sheets_reply["overflow"], json(R"([
        {"sheet": 3, "over_px": 0, "message": "Sheet 3 leaves out fix 4 of the fix plan (\"Gap 4\"): the leave-behind has room for 3 fixes, and the full report prints them all."},
        {"sheet": 3, "over_px": 0, "message": "Sheet 3 leaves out fix 5 of the fix plan (\"Gap 5\"): the leave-behind has room for 3 fixes, and the full report prints them all."}])"));
    EXPECT_EQ(full_reply["overflow"], Json::array());

    must(app.db().update_settings({.chrome_path = "/no/chrome", .distance_unit = "imperial"}));
    // 500 m are 0.31 miles, shown to one decimal.
    EXPECT_THAT(render("leave_behind", "miles.html").second, HasSubstr("each about 0.3 miles apart"));
}

TEST_F(ReportTools, DemandFallsBackToTheCountryAndSurvivesALaterFailure) {
    std::atomic<bool> is_down = false;
    const HttpStandIn service([&](const StandInRequest& request) {
        const bool is_country = json(request.body)[0]["location_name"] == "United States";
        // The service reports success for the request as a whole and the failure within its task,
        // so both levels have to be looked at. The town is refused as unknown and the country is
        // answered with 880.
        const char* task =
            is_down      ? R"({"status_code":50000,"status_message":"Internal Error."})"
            : is_country ? R"({"status_code":20000,"result":[{"search_volume":880}]})"
                         : R"({"status_code":40501,"status_message":"Invalid Field: 'Location_name'."})";
        return StandInReply::json(fmt::format(R"({{"status_code":20000,"tasks":[{}]}})", task));
    });
    app.urls.dataforseo = service.url();
    app.restart();
    project.address = "1 Main St, Austin, TX 78701";
    must(app.db().update_project(project));
    must(credentials::store_with(app.secrets, {"login", "password"}));
    const std::string id = complete_report();
    // Stored credentials are not enough: until the service is switched on, nothing is asked of it.
    EXPECT_THAT(error_of(call("report_run_market", id)), HasSubstr("connect DataForSEO in Settings first"));

    must(app.db().update_settings({.dataforseo_enabled = true}));
    EXPECT_EQ(must(call("report_run_market", id))["source"], "DataForSEO (United States fallback)");
    is_down = true;
    const Json failed = must(call("report_run_market", id));
    EXPECT_EQ(failed["error"], "DataForSEO error 50000: Internal Error.");
    // The reply gives the new error together with the last known figure, while the store keeps the
    // figure and its source without the error.
    EXPECT_EQ(failed["monthly_searches"], 880);
    EXPECT_EQ(failed["source"], "DataForSEO (United States fallback)");
    EXPECT_EQ(must(get_report_extras(app.db(), id)).market->monthly_searches, 880);
    EXPECT_EQ(must(get_report_extras(app.db(), id)).market->error, std::nullopt);
    EXPECT_EQ(must(app.db().get_spend_summary()).total_usd, 0.0001);

    // Replaces the fixture's scan, so the next complete_report() takes over a keyword with a
    // control character.
    scan = store_scan(app.db(), project, {}, "bell\a");
    EXPECT_THAT(error_of(call("report_run_market", complete_report())),
                HasSubstr("contains control characters"));
    // The cap equals what was already spent, so reaching it is enough to stop the call. The
    // message rounds it to two decimals.
    must(app.db().update_settings({.dataforseo_enabled = true, .dataforseo_monthly_cap_usd = 0.0001}));
    EXPECT_THAT(error_of(call("report_run_market", id)), HasSubstr("has reached the $0.00 cap"));
    // Two for the first lookup, the town and then the country, and one for the failed lookup,
    // which does not fall back. The calls that were turned down sent nothing.
    EXPECT_EQ(service.requests().size(), 3u);
}

}  // namespace
}  // namespace korvalune::test
