/*
 * Checks what the export commands write to disk, what they refuse and what they log. The fixture
 * holds one app with a stored project and scan, and the tests send commands through its two save
 * helpers, then look at the downloads folder and the export log. A refused or stopped export must
 * leave neither a file nor a log entry, so those tests inspect both after their calls. The last
 * test covers revealing a file, which is limited to paths that really lie inside the export
 * folder.
 */
#include "base/base64.h"
#include "support/samples.h"
#include "support/test_app.h"

namespace korvalune::test {
namespace {

using testing::ElementsAre;
using testing::MatchesRegex;

// These eight bytes are the PNG signature alone, with no image data after them; the commands
// accept that as a PNG.
const std::string png = "\x89PNG\r\n\x1a\n";
// This is 40 * 1024 * 1024 bytes. It is the largest size still accepted, for the decoded image as
// well as for CSV and log text.
constexpr size_t size_limit = 41'943'040;

class Exports : public testing::Test {
protected:
    Result<std::string> save(std::string_view command, Json::Members arguments) {
        // An error is passed on by TRY. An answer that is not text becomes an empty string, so
        // success has to be judged by the Result and not by the path in it.
        return std::string(
            TRY(app.invoke(command, Json::object(std::move(arguments)))).as_text().value_or(""));
    }

    Result<std::string> save_image(const std::string& base64, const std::string& scan_id) {
        return save("save_scan_image", {{"scanId", scan_id}, {"pngBase64", base64}});
    }

    std::vector<std::string> logged() {
        std::vector<std::string> events;
        // Entries arrive newest first, so expected lists read backwards from the order of the
        // calls.
        for (const LogEntry& entry : must(app.db().get_logs({.category = "export"}))) {
            events.push_back(entry.event_type);
        }
        return events;
    }

    // Members are initialised in the order they are declared: the project needs the app's
    // database, and the scan needs the project.
    TestApp app;
    const Project project = store_project(app.db());
    const Scan scan = store_scan(app.db(), project, {});
    const fs::path downloads = app.desktop.folders.downloads;
    const fs::path root = downloads / "Korvalune Scans";
};

TEST_F(Exports, AScanCsvHasALineForEachPoint) {
    Project origin = sample_project();
    // With the centre at 41,0 the second point lies one degree of latitude north, which gives the
    // 111194.93 metres expected below.
    origin.latitude = 41;
    origin.longitude = 0;
    const std::string scan_id = store_scan(app.db(), store_project(app.db(), origin), {}).id;
    must(app.db().save_scan_result({.id = "1", .scan_id = scan_id, .latitude = 41, .scanned_at = "then"}));
    must(app.db().save_scan_result(
        {.id = "2",
         .scan_id = scan_id,
         .latitude = 42,
         .longitude = 0.00001,
         .rank = 2,
         .found = true,
         .top_results = {{.name = "=HYPERLINK(\"x\")", .rating = 4}, {.name = "A, B"}},
         .scanned_at = "later"}));

    must(save("export_csv", {{"scanId", scan_id}, {"path", (downloads / "scan.csv").string()}}));

    // A missing rank is an empty cell, and 0.00001 must not turn into 1e-05. The name starting
    // with = gets an apostrophe so that a spreadsheet shows it as text, then its quotes are
    // doubled because the cell is quoted. A place without a rating has no parentheses.
    EXPECT_EQ(must(read_file(downloads / "scan.csv")),
              "latitude,longitude,rank,found,distance_meters,top_results,scanned_at\n"
              "41,0,,false,0.00,,then\n"
              "42,0.00001,2,true,111194.93,\"'=HYPERLINK(\"\"x\"\") (4); A, B\",later\n");
}

TEST_F(Exports, WhatIsRefusedLeavesNoFileAndNoLogEntry) {
    const std::string outside = temporary() / "x.csv";
    const std::string too_long(size_limit + 1, 'x');

    EXPECT_EQ(error_of(save("export_csv", {{"scanId", "none"}, {"path", "x"}})), "Scan not found");
    EXPECT_FALSE(save("export_csv", {{"scanId", scan.id}, {"path", outside}}));
    // Only bare base64 is taken here; the data URL prefix makes decoding fail.
    EXPECT_EQ(error_of(save_image(data_url("image/png", png), scan.id)),
              "The exported image could not be decoded");
    // Seven of the eight signature bytes are one too few.
    EXPECT_EQ(error_of(save_image(encode_base64(png.substr(0, 7)), scan.id)),
              "The exported image is not a valid PNG");
    // The image is too long, is no PNG and names an unknown scan, so the message shows that size
    // is checked before the other two.
    EXPECT_EQ(error_of(save_image(encode_base64(too_long), "none")),
              "The exported image is too large to save");
    EXPECT_EQ(error_of(save_image(encode_base64(png), "none")), "Scan not found");
    EXPECT_EQ(error_of(save("save_project_csv", {{"projectId", "none"}, {"csv", ""}})), "Project not found");
    EXPECT_EQ(error_of(save("save_project_csv", {{"projectId", project.id}, {"csv", too_long}})),
              "The export is too large to save");
    EXPECT_EQ(error_of(save("save_log_export", {{"text", too_long}})), "The export is too large to save");

    // Being empty also means that the export folder itself was not created for a refused call.
    EXPECT_TRUE(fs::is_empty(downloads));
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_THAT(logged(), ElementsAre());
}

TEST_F(Exports, ThePagesFilesLandInTheExportFolder) {
    // Eight signature bytes plus 41,943,032 zero bytes make exactly the limit.
    const std::string largest = png + std::string(size_limit - png.size(), '\0');
    const fs::path image = must(save_image(encode_base64(largest), scan.id));
    const fs::path first = must(save("save_project_csv", {{"projectId", project.id}, {"csv", "first"}}));
    // Two exports in quick succession can fall in the same second; the second must get a name of
    // its own, or the first file would be overwritten.
    const fs::path second = must(save("save_project_csv", {{"projectId", project.id}, {"csv", "second"}}));
    const fs::path log = must(save("save_log_export", {{"text", "entries"}}));

    EXPECT_EQ(image.parent_path(), root / project.name / scan.keyword);
    EXPECT_EQ(fs::file_size(image), size_limit);
    EXPECT_EQ(must(read_file(first)), "first");
    EXPECT_THAT(second.filename(), MatchesRegex("scans [-0-9]{10} [0-9]{6}.csv"));
    EXPECT_EQ(log.parent_path(), root);
    // The log export adds no entry in this category, so four saved files give three events.
    EXPECT_THAT(logged(), ElementsAre("scans_csv_exported", "scans_csv_exported", "scan_image_exported"));
}

TEST_F(Exports, QuittingStopsEachExportAndLeavesNoFile) {
    app.request_stop();
    const Result<std::string> outcomes[] = {
        save_image(encode_base64(png), scan.id),
        save("save_project_csv", {{"projectId", project.id}, {"csv", "rows"}}),
        save("save_log_export", {{"text", "entries"}}),
        save("export_csv", {{"scanId", scan.id}, {"path", (downloads / "scan.csv").string()}}),
    };

    for (const Result<std::string>& outcome : outcomes) {
        EXPECT_THAT(error_of(outcome), testing::EndsWith("the write was stopped"));
    }
    // Folders may remain after a stop, but no file may, not even a partly written one at any
    // depth.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(downloads)) {
        EXPECT_TRUE(entry.is_directory()) << entry.path();
    }
    EXPECT_THAT(logged(), ElementsAre());
}

TEST_F(Exports, AFolderThatCannotBeMadeIsNamedInTheError) {
    // A regular file stands where a parent folder is needed, so creating anything below it fails.
    must(write_file(home() / "file", ""));
    must(app.db().update_settings({.download_path = home() / "file/exports"}));
    const std::string error =
        fmt::format("Couldn't create the folder {}/file/exports: Not a directory", home().string());

    EXPECT_EQ(error_of(save("save_log_export", {{"text", ""}})), error);
    EXPECT_EQ(error_of(app.invoke("open_export_folder")), error);
}

TEST_F(Exports, OnlyWhatIsInTheExportFolderIsRevealed) {
    const fs::path log = must(save("save_log_export", {{"text", ""}}));
    // This sibling shares the export folder's path as a text prefix, so comparing strings would
    // let it through. The link lies inside the folder but leads out of it, which shows only once
    // the path is resolved. The folder exists by now because the log was saved first.
    must(write_file(downloads / "Korvalune Scans.txt", ""));
    fs::create_symlink(downloads / "Korvalune Scans.txt", root / "link");

    for (const fs::path& path :
         {downloads / "Korvalune Scans.txt", root / "link", root / "..", root / "gone"}) {
        EXPECT_EQ(error_of(save("reveal_export", {{"path", path.string()}})),
                  "That file is not in your Korvalune export folder");
    }
    must(save("reveal_export", {{"path", log.string()}}));

    EXPECT_THAT(app.desktop.opener.revealed.all(), ElementsAre(fs::canonical(log)));
}

}  // namespace
}  // namespace korvalune::test
