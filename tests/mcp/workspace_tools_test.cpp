#include <future>

#include "reports/pipeline/capture.h"
#include "support/mcp_calls.h"
#include "support/samples.h"

namespace korvalune::test {
namespace {

using testing::HasSubstr;
using testing::StartsWith;

class WorkspaceTools : public testing::Test {
protected:
    Result<Json> start_scan() {
        return call_tool(app, "start_scan",
                         Json::object({{"project_id", project.id}, {"keyword", " plumber "}}));
    }

    /// Exports a picture, with the test in the page's place.
    Result<Json> export_image(const Json& arguments, const CapturedGrid& picture) {
        const size_t asked = capture_requests().size();
        auto exporting =
            std::async(std::launch::async, [&] { return call_tool(app, "export_scan_image", arguments); });
        EXPECT_TRUE(eventually([&] { return capture_requests().size() > asked; }));
        app.state().asset_broker.resolve_with_tiles(
            std::string(*capture_requests().back()["request_id"].as_text()), picture);
        return exporting.get();
    }

    std::vector<Json> capture_requests() { return app.desktop.events.payloads("report-asset-request"); }

    TestApp app;
    Project project = store_project(app.db());
    BusinessResult own{.name = project.business_name};
};

TEST_F(WorkspaceTools, RecordsKeepTheirOrderAndFreeRepliesAreSorted) {
    must(app.db().update_last_scan_ranks(project.id, {1, std::nullopt, 4}));
    Project prospect = sample_project();
    prospect.kind = ProjectKind::Prospect;
    store_project(app.db(), prospect);

    EXPECT_EQ(must(call_tool_for_text(app, "get_projects", json(R"({"kind":" prospect "})"))),
              to_json_text(std::vector{prospect}));
    EXPECT_EQ(
        must(call_tool_for_text(app, "get_projects", json(R"({"kind":"client","brief":true})"))),
        R"([{"business_name":"Perth Plumbing","id":")" + project.id +
            R"(","keyword_count":2,"keywords":["plumber","blocked drains"],"kind":"client",)"
            R"("last_scan_at":null,"last_scan_avg_rank":8.3,"last_scan_found":2,"last_scan_points":3,"name":"Perth"}])");
    EXPECT_EQ(must(call_tool_for_text(app, "get_daily_scan_info")),
              R"({"guardrail_active":false,"health":"green","soft_limit":40,"today_count":0})");
}

TEST_F(WorkspaceTools, ABriefRowAveragesOnlyThePointsOfTheNewestScanThatWereSearched) {
    const struct {
        const char* day;
        std::vector<std::vector<BusinessResult>> listed;
        int turned_away;
        GridRanks ranks;
        const char* figures;
    } scans[] = {
        {"01", {{own}, {{.name = "Rival"}}, {}}, 0, {1, std::nullopt, std::nullopt}, "[1,3,13.7]"},
        {"02", {{own}, {{.name = "Rival"}}}, 1, {1, std::nullopt, std::nullopt}, "[1,3,10.5]"},
        {"03", {}, 3, {std::nullopt, std::nullopt, std::nullopt}, "[0,3,null]"},
    };
    for (const auto& [day, listed, turned_away, ranks, figures] : scans) {
        const std::string at = fmt::format("2026-03-{}T10:00:00+00:00", day);
        store_turned_away_points(app.db(), store_scan(app.db(), project, listed, "plumber", at), turned_away);
        must(app.db().update_last_scan_ranks(project.id, ranks));
        const Json row = must(call_tool(app, "get_projects", json(R"({"brief":true})")))[0];
        EXPECT_EQ(Json::array({row["last_scan_found"], row["last_scan_points"], row["last_scan_avg_rank"]}),
                  json(figures))
            << day;
    }
}

TEST_F(WorkspaceTools, EachMistakeTakesItsOwnForm) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"get_projects", R"({"kind":"Prospect"})",
         "refused: Unknown kind 'Prospect'. Valid: client, prospect."},
        {"get_scan", R"({"id":"x","wait_seconds":-1})",
         "refused: failed to deserialize parameters: invalid value"},
        {"get_project_dashboard", R"({"project_id":"x"})", "error -32603: Project not found"},
        {"get_keyword_history", R"({"project_id":"x"})", "error -32603: Project x not found"},
        {"start_scan", R"({"project_id":"x","keyword":""})", "error -32603: Project not found"},
        {"cancel_scan", R"({"id":"x"})", "error -32603: Scan not found"},
        {"geocode_address", R"({"address":" "})", "error -32603: Address cannot be empty"},
        {"export_scan_image", R"({"scan_id":"x","zoom":"Wide"})", "error -32603: Unknown zoom 'Wide'."},
    };
    for (const auto& [tool, arguments, error] : cases) {
        EXPECT_THAT(error_of(call_tool(app, tool, json(arguments))), StartsWith(error));
    }
    EXPECT_EQ(must(call_tool(app, "get_scan", json(R"({"id":"x","wait_seconds":120})"))), Json());
}

TEST_F(WorkspaceTools, AnAssistantCannotChangeWhatIsTheUsersAlone) {
    AppSettings stored{.chrome_path = "/usr/bin/chromium",
                       .download_path = home() / "Exports",
                       .dataforseo_monthly_cap_usd = 50};
    must(app.db().update_settings(stored));
    must(app.db().set_mcp_token("secret"));

    const AppSettings sent{
        .chrome_path = "/tmp/evil", .download_path = home(), .map_theme = "light", .mcp_token = "mine"};
    stored.map_theme = "light";
    EXPECT_EQ(must(call_tool(app, "update_settings", Json::object({{"settings", sent}}))), Json(stored));
    EXPECT_EQ(must(call_tool(app, "get_settings")), Json(stored));
    EXPECT_EQ(must(app.db().get_mcp_token()), "secret");
}

TEST_F(WorkspaceTools, AStartThatWouldReachTheCapIsRefused) {
    must(app.db().insert_api_usage({"dataforseo", "live", std::nullopt, 1, 1.0}));
    AppSettings settings{
        .dataforseo_enabled = true, .dataforseo_mode = "priority", .dataforseo_monthly_cap_usd = 1.01};
    must(app.db().update_settings(settings));
    EXPECT_THAT(error_of(start_scan()),
                StartsWith("refused: Refused: this month's DataForSEO spend is projected at $1.01 "));
    EXPECT_TRUE(app.desktop.events.payloads("scan-queued").empty());

    settings.dataforseo_monthly_cap_usd = 1.02;
    settings.chrome_path = "/no/chrome";
    must(app.db().update_settings(settings));
    const Json started = must(start_scan());
    EXPECT_EQ(Json::array({started["api_mode"], started["estimate_seconds"], started["warning"]}),
              json(R"(["priority",99,null])"));
}

TEST_F(WorkspaceTools, TheDaysThirtyFirstBrowserScanCarriesAWarningAndCanBeAwaited) {
    must(app.db().update_settings({.chrome_path = "/no/chrome"}));
    for (int count = 0; count < 29; ++count) {
        must(app.db().record_scan_usage(std::to_string(count), ScanOrigin::Gui));
    }
    const auto status_after_wait = [&](const Json& started) {
        return must(call_tool(app, "get_scan",
                              Json::object({{"id", started["scan_id"]}, {"wait_seconds", 120}})))["status"];
    };
    const Json first = must(start_scan());
    EXPECT_EQ(first.find("warning"), nullptr);
    EXPECT_EQ(status_after_wait(first), "failed");

    const Json second = must(start_scan());
    EXPECT_THAT(second["warning"].dump(), HasSubstr("count to 31 of the 40"));
    // This one waits in the queue behind the other, and has no row yet.
    EXPECT_EQ(status_after_wait(must(start_scan())), "failed");
}

TEST_F(WorkspaceTools, ListingsAreCutButRanksAreNot) {
    std::vector<BusinessResult> listings(24, {"Rival"});
    listings.insert(listings.begin() + 6, own);
    const Scan scan = store_scan(app.db(), project, {listings});
    for (const auto& [cap, kept] : {std::pair<Json, size_t>(nullptr, 20), {0, 25}, {5, 5}}) {
        const Json point = must(
            call_tool(app, "get_scan_results", Json::object({{"id", scan.id}, {"top_results", cap}})))[0];
        EXPECT_EQ(point["top_results"].items().size(), kept);
        EXPECT_EQ(point["rank"], 7);
    }
}

TEST_F(WorkspaceTools, ACompetitorsPictureGetsASafeNameAndAWarningWithoutItsMap) {
    const Scan scan =
        store_scan(app.db(), project, {{own}, {own, {.name = "../A\nB\x1B?", .place_id = "rival"}}}, "...");
    Json arguments = Json::object({{"scan_id", scan.id}, {"place_id", "unseen"}, {"zoom", " wide "}});
    EXPECT_THAT(error_of(call_tool(app, "export_scan_image", arguments)),
                HasSubstr("place_id 'unseen' was not observed"));

    arguments.set("place_id", " rival ");
    const Json reply = must(export_image(arguments, {"picture", "dark", "wide", TileStatus::Missing}));
    const fs::path path(*reply["path"].as_text());
    EXPECT_EQ(path.parent_path(), app.desktop.folders.downloads);
    EXPECT_THAT(path.filename().string(), testing::MatchesRegex(R"(\.\.-AB-[0-9]{8}-[0-9]{6}\.png)"));
    EXPECT_EQ(must(read_file(path)), "picture");
    EXPECT_THAT(reply["warning"].dump(), HasSubstr("The basemap did not render"));
    EXPECT_EQ(capture_requests().back()["point_ranks"], json(R"([{"point_index":1,"rank":2}])"));
    EXPECT_EQ(capture_requests().back()["zoom_offset"], -1);
}

// What the page leaves out of its answer, it drew with its default theme, at the zoom that was asked for.
TEST_F(WorkspaceTools, APictureTellsTheThemeAndZoomItWasDrawnWithEvenWhereThePageDidNot) {
    const Scan scan = store_scan(app.db(), project, {{own}});
    const struct {
        const char* zoom;
        CapturedGrid answer;
        const char* reply;
    } cases[] = {
        {"close", {"picture", "", "", TileStatus::Unknown}, R"(["dark","unknown","close",null])"},
        {" wide ", {"picture", "", "", TileStatus::Ok}, R"(["dark","ok","wide",null])"},
        {"wide", {"picture", " light ", "", TileStatus::Ok}, R"(["light","ok","wide",null])"},
        {"close", {"picture", "light", "wide", TileStatus::Unknown}, R"(["light","unknown","wide",true])"},
    };
    for (const auto& [zoom, answer, reply] : cases) {
        const Json exported =
            must(export_image(Json::object({{"scan_id", scan.id}, {"zoom", zoom}}), answer));
        const Json* warning = exported.find("warning");
        EXPECT_EQ(Json::array({exported["theme"], exported["tiles"], exported["zoom"],
                               warning ? Json(true) : Json()}),
                  json(reply))
            << zoom << " " << answer.theme;
    }
}

}  // namespace
}  // namespace korvalune::test
