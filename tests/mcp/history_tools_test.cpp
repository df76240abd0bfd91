/*
 * Checks the tools that answer from stored scans. The tests put made-up scans into the app's
 * database, call a tool by name with JSON arguments and compare the JSON that comes back, so the
 * figures follow from the ranks listed in each test. Much turns on which scan serves as the
 * baseline for a change. The fixture holds the app and its project; the last test builds its own,
 * as it needs a fixed project id.
 */
#include "support/legacy_store.h"
#include "support/mcp_calls.h"
#include "support/paths.h"
#include "support/samples.h"

namespace korvalune::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class HistoryTools : public testing::Test {
protected:
    // Each inner list is one searched point, its businesses in rank order. The scan ends half a
    // second before midnight UTC, so one of the 31st counts for a period up to that day only if
    // the bound covers the day's last second.
    Scan scan(const char* keyword, const char* day, const std::vector<std::vector<BusinessResult>>& points) {
        return store_scan(app.db(), project, points, keyword, fmt::format("2026-{}T23:59:59.500Z", day));
    }

    Result<Json> call(const char* tool, std::string_view more) {
        Json arguments = json(more);
        arguments.set("project_id", project.id);
        return call_tool(app, tool, arguments);
    }

    Json march() {
        // The blanks around the first date check that bounds are trimmed.
        return must(call("get_project_period_summary", R"({"from":" 2026-03-01 ","to":"2026-03-31"})"));
    }

    TestApp app;
    Project project = store_project(app.db());
    BusinessResult own{.name = project.business_name};
    BusinessResult rival{.name = "Rival"};
};

std::vector<Json> column(const Json& rows, std::string_view key) {
    std::vector<Json> values;
    for (const Json& row : rows.items()) {
        values.push_back(row[key]);
    }
    return values;
}

TEST_F(HistoryTools, AWindowStillComparesWithTheScanBeforeIt) {
    scan("dropped", "01-01", {{own}});
    scan("plumber", "02-01", {{own}, {own}, {rival}});
    // The client goes from ranks 1, 1 and none to 2, none and none: found falls from 66.67% to
    // 33.33%, and the mean rank where found rises from 1 to 2. The mean over all points goes from
    // 7.33 to 14, which takes a point without the client as rank 20.
    const Scan last = scan("plumber", "03-01", {{rival, own}, {rival}, {rival}});
    must(app.db().create_scan(
        {"failed", project.id, "plumber", ScanStatus::Failed, 9, 0, {}, {}, "2026-04-01T00:00:00Z"}));

    // A limit of 0 still yields a keyword's latest completed scan, and its change comes from a
    // scan outside that window.
    const Json keywords = must(call("get_keyword_history", R"({"limit":0})"))["keywords"];
    EXPECT_THAT(column(keywords, "keyword"), ElementsAre("plumber", "blocked drains", "dropped"));
    EXPECT_THAT(column(keywords, "tracked"), ElementsAre(true, true, false));
    EXPECT_THAT(column(keywords[0]["scans"], "scan_id"), ElementsAre(last.id));
    EXPECT_EQ(keywords[0]["scans"][0]["change_vs_previous"],
              json(R"({"found_pct":-33.34,"top3_pct":-33.34,"avg_rank_found":1.0,"avg_rank_all":6.67})"));
    EXPECT_EQ(keywords[2]["scans"][0]["change_vs_previous"], Json());
    EXPECT_EQ(must(call("get_keyword_history", R"({"keyword":"Plumber"})"))["keywords"], Json::array());
}

TEST_F(HistoryTools, APeriodSaysWhyItShowsNoChange) {
    scan("plumber", "02-01", {{own}});
    must(app.db().update_scan_cost(scan("once", "03-31", {{own}}).id, 0.00123456));
    scan("regridded", "03-01", {{own}});
    scan("regridded", "03-02", {{own}, {own}});
    scan("later", "04-01", {{own}});

    const Json summary = march();
    EXPECT_EQ(summary["period"],
              json(R"({"from":"2026-03-01T00:00:00+00:00","to":"2026-03-31T23:59:59.999+00:00"})"));
    EXPECT_EQ(summary["scans_in_period"], 3);
    EXPECT_EQ(summary["api_cost_usd"], 0.0012);
    std::vector<std::string> notes;
    for (const Json& note : column(summary["keywords"], "note")) {
        notes.push_back(note.dump());
    }
    // In turn: scanned only before the period, never scanned, grids of different size, a single
    // scan ever, and scanned only after the period.
    EXPECT_THAT(notes, ElementsAre(HasSubstr("No completed scan"), HasSubstr("never been scanned"),
                                   HasSubstr("(1 vs 2 points)"), HasSubstr("Only one scan"),
                                   HasSubstr("No completed scan")));
}

TEST_F(HistoryTools, APeriodFollowsTheClientAndFiveRivalsFromTheScanBeforeIt) {
    // This scan would give the rival a rank of 1 and the client none, so the ranks expected below
    // show that the nearest earlier scan is the baseline.
    scan("plumber", "01-01", {{rival}});
    scan("plumber", "02-01", {{own, rival}});
    // The rival returns with other case, an added mark and a new place id, and must still be
    // matched with its earlier rank of 2. F, the sixth rival, is left out, while the client stays
    // in the list although it ranks seventh.
    scan("plumber", "03-15",
         {{{.name = "RIVAL!", .place_id = "new id"}, {"B"}, {"C"}, {"D"}, {"E"}, {"F"}, own}});

    const Json competitors = march()["keywords"][0]["competitors"];
    EXPECT_THAT(column(competitors, "name"), ElementsAre(own.name, "RIVAL!", "B", "C", "D", "E"));
    EXPECT_THAT(column(competitors, "avg_rank_before"),
                ElementsAre(1.0, 2.0, Json(), Json(), Json(), Json()));
    EXPECT_EQ(competitors[0]["avg_rank_after"], 7.0);
}

TEST_F(HistoryTools, FiguresCountOnlyThePointsThatWereSearched) {
    scan("plumber", "02-01", {{own, rival}, {rival}});
    const Scan blocked = scan("plumber", "03-15", {{rival, own}});
    // Counted as searched, these points would pull the presence below 100%.
    store_turned_away_points(app.db(), blocked, 3);

    const Json competitors = march()["keywords"][0]["competitors"];
    EXPECT_THAT(column(competitors, "name"), ElementsAre(own.name, "Rival"));
    EXPECT_THAT(column(competitors, "presence_pct_before"), ElementsAre(50.0, 100.0));
    EXPECT_THAT(column(competitors, "presence_pct_after"), ElementsAre(100.0, 100.0));
    const Json scan_competitors =
        must(call("get_scan_competitors", fmt::format(R"({{"scan_id":"{}"}})", blocked.id)));
    EXPECT_EQ(scan_competitors["total_points"], 1);
    EXPECT_THAT(column(scan_competitors["competitors"], "presence_pct"), ElementsAre(100.0, 100.0));
}

TEST_F(HistoryTools, BoundsAreDatesOrTimestampsInOrder) {
    const auto period = [&](const char* bounds) { return call("get_project_period_summary", bounds); };
    // 02:00 at +02:00 is midnight UTC, and a missing 'from' falls 30 days before 'to'.
    EXPECT_EQ(must(period(R"({"to":"2026-03-31T02:00:00+02:00"})"))["period"]["from"],
              "2026-03-01T00:00:00+00:00");
    EXPECT_EQ(error_of(period(R"({"from":"x","to":"05/03/2026"})")),
              "error -32603: '05/03/2026' is not a date: use YYYY-MM-DD or an RFC 3339 timestamp");
    EXPECT_EQ(error_of(period(R"({"from":"2026-03-02","to":"2026-03-01"})")),
              "error -32603: 'from' must be on or before 'to'");
}

TEST_F(HistoryTools, APeriodMayLieInAnyYearFromOneTo9999) {
    scan("plumber", "03-31", {{own}});
    // A bare 'to' date runs to the last millisecond of its day, while a timestamp keeps its own
    // fraction. 64-bit nanoseconds since 1970 run out on 2262-04-11, within the range accepted
    // here. In the last case 'to' equals the moment the scan ended, so the bound is inclusive.
    const std::tuple<const char*, const char*, const char*, size_t> cases[] = {
        {"0001-01-01", "9999-12-31", "9999-12-31T23:59:59.999+00:00", 1},
        {"1600-01-01", "2262-04-11", "2262-04-11T23:59:59.999+00:00", 1},
        {"2262-04-11t00:00:00z", "9999-12-31T23:59:59.999999999Z", "9999-12-31T23:59:59.999999999+00:00", 0},
        {"2026-03-31t00:00:00z", "2026-03-31t23:59:59.5z", "2026-03-31T23:59:59.500+00:00", 1},
    };
    for (const auto& [from, to, end, scans] : cases) {
        const Json summary =
            must(call("get_project_period_summary", fmt::format(R"({{"from":"{}","to":"{}"}})", from, to)));
        EXPECT_EQ(summary["period"]["to"], end) << from;
        EXPECT_EQ(summary["scans_in_period"], scans) << from;
    }
    EXPECT_EQ(must(call("get_project_period_summary", R"({"to":"0001-01-05"})"))["period"]["from"],
              "0000-12-06T23:59:59.999+00:00");
    for (const char* wrong : {"2023-02-29", "10000-01-01", "2026-13-01", "2026-03-01T25:00:00Z"}) {
        EXPECT_THAT(error_of(call("get_project_period_summary", fmt::format(R"({{"to":"{}"}})", wrong))),
                    HasSubstr("is not a date"))
            << wrong;
    }
}

/// A town's weeks of history, summed up for a month whose baseline lies in the month before: the answer,
/// which was written by an earlier version, is kept to the byte however the summary comes to be made.
TEST(PeriodSummary, AnswersATownsHistoryAsItAlwaysHas) {
    TestApp app;
    Project project = sample_project();
    // Set before the project is stored and the history is made from it, so that both carry this
    // id.
    project.id = "5e1f0000-0000-4000-8000-000000000001";
    store_project(app.db(), project);
    for (const StoredScan& stored : weekly_history(project, 24)) {
        must(app.db().create_scan(stored.scan));
        must(app.db().save_scan_results(stored.points));
    }
    const Json arguments =
        Json::object({{"project_id", project.id}, {"from", "2026-02-01"}, {"to", "2026-02-28"}});
    EXPECT_EQ(must(call_tool_for_text(app, "get_project_period_summary", arguments)) + "\n",
              fixture("mcp/period_summary.json"));
}

}  // namespace
}  // namespace korvalune::test
