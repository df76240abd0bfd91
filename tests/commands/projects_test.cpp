/*
 * Tests creating, previewing and deleting projects through the app's commands. Creation starts
 * from one valid input on which each case overlays its changes, so a refusal can be traced to the
 * fields named in its row. A preview answers an empty list where creation gives an error. Deletion
 * is checked for the files it removes and for the log, which may record only what took effect.
 */
#include "support/samples.h"
#include "support/test_app.h"

namespace korvalune::test {
namespace {

Result<Json> create(TestApp& app, std::string_view changes) {
    // Latitude 0 is valid here because longitude is not 0 as well, and -180 is the edge of its
    // range. A row that sets longitude to 0 thereby produces the refused 0,0 location.
    Json input = json(R"({"name": " Perth ", "business_name": "Pizza", "latitude": 0, "longitude": -180,
                          "keywords": [" pizza ", "pizza", "Pizza", " "]})");
    const Json changed = json(changes);
    for (const auto& [key, value] : changed.members()) {
        input.set(key, value);
    }
    return app.invoke("create_project", Json::object({{"input", input}}));
}

TEST(Projects, CreationCleansFillsAndChecksInOrder) {
    TestApp app;
    must(app.db().update_settings({.default_grid_size = 5, .default_grid_spacing = 250}));
    const Project project = must(from_json<Project>(must(create(app, "{}"))));
    // Keywords are trimmed first and then compared with case: both spellings of pizza in lower
    // case become one, Pizza stays, and the blank one is dropped.
    EXPECT_THAT(project.keywords, testing::ElementsAre("pizza", "Pizza"));
    // The name keeps its spaces. The size comes from the stored default of 5, while the spacing
    // comes out as 1000 and not as the 250 stored above.
    EXPECT_EQ(std::tuple(project.name, project.grid_size, project.grid_spacing_meters),
              std::tuple(" Perth ", 5, 1000));

    // Rows with two faults fix the order of the checks: a blank business name is reported before
    // latitude 91, and a spacing of 0 before the empty keyword list.
    const std::pair<const char*, const char*> refusals[] = {
        {R"({"business_name": " ", "latitude": 91})", "Project name and business name are required"},
        {R"({"latitude": 90.000001})", "Latitude must be between -90 and 90"},
        {R"({"longitude": -181})", "Longitude must be between -180 and 180"},
        {R"({"longitude": 0})", "Set the business location: latitude and longitude are both 0"},
        {R"({"grid_size": 4})", "Grid size must be 3, 5, 7, or 9"},
        {R"({"grid_spacing_meters": 0, "keywords": []})", "Grid spacing must be between 0 and 5000 meters"},
        {R"({"keywords": [" "]})", "At least one keyword is required"},
    };
    for (const auto& [changes, message] : refusals) {
        EXPECT_EQ(error_of(create(app, changes)), message);
    }
    // The list still holds just the first project, so no refused input was stored.
    EXPECT_EQ(must(app.db().get_projects()), std::vector{project});
}

TEST(Projects, APreviewIsEmptyForAGridThatCouldNotBeSaved) {
    TestApp app;
    const auto points_with = [&](const char* key, Json value) {
        Json arguments = json(R"({"latitude": 0, "longitude": 0, "gridSize": 3, "gridSpacingMeters": 5000,
                                  "gridShape": "square"})");
        arguments.set(key, std::move(value));
        return must(app.invoke("preview_grid", arguments)).items().size();
    };
    // A 9 by 9 grid has 81 points. It also shows that a preview accepts the 0,0 location, which
    // creation refuses, and a spacing of exactly 5000.
    EXPECT_EQ(points_with("gridSize", 9), 81);
    EXPECT_EQ(points_with("gridSize", 4), 0);
    EXPECT_EQ(points_with("latitude", 91), 0);
    EXPECT_EQ(points_with("longitude", -181), 0);
    EXPECT_EQ(points_with("gridSpacingMeters", 5001), 0);
}

TEST(Projects, DeletingRemovesReportFilesAndOnlyWhatHappenedIsLogged) {
    TestApp app;
    const Project project = store_project(app.db());
    const Scan scan = store_scan(app.db(), project, {{}});
    const ReportRecord report = must(app.db().insert_report_row({project.id, scan.id, "place", "Rival"}));
    must(app.db().fail_report(report.id, "failed"));
    const fs::path files = app.desktop.folders.data / "reports" / report.id;
    // No report is rendered in this test, so its folder is made by hand to give the deletion
    // something to remove.
    must(create_folder(files));

    must(app.invoke("delete_project", Json::object({{"id", project.id}})));
    EXPECT_FALSE(fs::exists(files));
    // Deleting an unknown id succeeds without doing anything. Neither this call nor the failed
    // update may add to the single log entry expected below.
    must(app.invoke("delete_project", Json::object({{"id", project.id}})));
    EXPECT_EQ(error_of(app.invoke("update_project", Json::object({{"project", project}}))),
              "Project not found after update");
    EXPECT_THAT(must(app.db().get_logs({.category = "project"})),
                testing::ElementsAre(testing::Field(&LogEntry::description, "Project 'Perth' deleted")));
}

}  // namespace
}  // namespace korvalune::test
