/*
 * Tests settings, the logo picker, the database backup and the log query through the app's
 * commands. Saved settings are corrected and not refused, so each case pairs what is sent with
 * what is kept, both laid over the defaults. The token lives beside the settings but must not
 * travel with them, nor end up in a backup. The remaining tests probe limits at their exact edge,
 * one step inside and one step beyond.
 */
#include "models/settings.h"

#include "base/text.h"
#include "support/samples.h"
#include "support/test_app.h"

namespace korvalune::test {
namespace {

using testing::StartsWith;

// The changes are laid over a full set of settings, so an empty object stands for the plain
// defaults.
Json with(Json settings, const Json& changes) {
    for (const auto& [key, value] : changes.members()) {
        settings.set(key, value);
    }
    return settings;
}

TEST(Settings, AreStoredWithEveryValueBroughtIntoRange) {
    // The prefix is 11 characters long, so the whole text has 1,398,165. A logo file of 1 MiB
    // takes 1,398,104 characters in base64, which leaves 61 for its real prefix.
    const std::string longest_logo = "data:image/" + std::string(1'398'165 - 11, 'A');
    // The lowest delay depends on concurrency: 2000 at 1 and 4500 at 3. The maximum is then raised
    // to 1000 above the minimum, so 2000 gives 3000. Near the top of the 64-bit range that sum
    // stops at the largest value and does not wrap round. Text limits count characters and not
    // bytes: 121 times é is cut to 120, though each takes two bytes. A custom logo mode without a
    // usable logo falls back to the default, while hidden needs no logo.
    const std::pair<Json, Json> cases[] = {
        {json(R"({"concurrency": 0, "min_delay_ms": 1000, "max_delay_ms": 1500})"),
         json(R"({"concurrency": 1, "min_delay_ms": 2000, "max_delay_ms": 3000})")},
        {json(R"({"concurrency": 7})"),
         json(R"({"concurrency": 3, "min_delay_ms": 4500, "max_delay_ms": 5500})")},
        {json(R"({"min_delay_ms": 18446744073709551610})"),
         json(R"({"min_delay_ms": 18446744073709551610, "max_delay_ms": 18446744073709551615})")},
        {json(
             R"({"keep_last_scans_per_keyword": 250, "dataforseo_monthly_cap_usd": 0.0, "download_path": " /x "})"),
         json(
             R"({"keep_last_scans_per_keyword": 100, "dataforseo_monthly_cap_usd": 0.0, "download_path": "/x"})")},
        {json(R"({"keep_last_scans_per_keyword": -5, "dataforseo_monthly_cap_usd": -1, "download_path": "~/x",
                  "dataforseo_mode": "Priority", "date_format": "iso", "time_format": "", "distance_unit": "mi",
                  "week_start": "Monday", "report_contact_name": "  ", "report_contact_url": "ftp://a.example",
                  "map_logo_mode": "custom", "white_label_logo": "data:text/html,x"})"),
         Json::object()},
        {json(R"({"report_contact_url": "example.com", "map_logo_mode": "hidden"})"),
         json(R"({"map_logo_mode": "hidden"})")},
        {Json::object({{"report_contact_url", " HTTPS://Example.com "},
                       {"report_contact_phone", replace_all(std::string(121, 'x'), "x", "é")}}),
         Json::object({{"report_contact_url", "HTTPS://Example.com"},
                       {"report_contact_phone", replace_all(std::string(120, 'x'), "x", "é")}})},
        {Json::object({{"map_logo_mode", "custom"}, {"white_label_logo", longest_logo}}),
         Json::object({{"map_logo_mode", "custom"}, {"white_label_logo", longest_logo}})},
        {Json::object({{"map_logo_mode", "custom"}, {"white_label_logo", longest_logo + "A"}}),
         Json::object()},
    };
    TestApp app;
    for (const auto& [given, kept] : cases) {
        const Json answer =
            must(app.invoke("update_settings", Json::object({{"settings", with(AppSettings(), given)}})));
        // The command must answer the corrected values, and the store must hold the same ones, so
        // the page never shows something that was not saved.
        EXPECT_EQ(answer, with(AppSettings(), kept));
        EXPECT_EQ(Json(must(app.db().get_settings())), answer);
    }
}

TEST(Settings, NeitherShowNorChangeTheToken) {
    TestApp app;
    must(app.db().set_mcp_token("secret"));
    must(app.invoke("update_settings", Json::object({{"settings", AppSettings{.mcp_token = "chosen"}}})));
    // Writing to the database directly bypasses the command's correction and puts an out-of-range
    // 9 in the row.
    must(app.db().update_settings({.concurrency = 9}));

    const Json settings = must(app.invoke("get_settings"));

    EXPECT_EQ(settings["mcp_token"], Json());
    EXPECT_EQ(must(app.db().get_mcp_token()), "secret");
    EXPECT_EQ(settings["concurrency"], Json(3)) << "a stored row is corrected on its way out";
}

TEST(Logo, IsJudgedByItsExtensionAndSize) {
    TestApp app;
    const auto pick = [&](const std::string& name, std::optional<size_t> size) {
        // Without a size no file is written, but the dialog still answers its path, as if the file
        // had vanished after being chosen.
        if (size) must(write_file(home() / name, std::string(*size, 'x')));
        app.desktop.dialogs.choice = home() / name;
        return app.invoke("pick_white_label_logo");
    };

    // No choice has been set yet, so this is the cancelled dialog, which answers null and not an
    // error.
    EXPECT_EQ(must(app.invoke("pick_white_label_logo")), Json());
    // The content is just three letters x, so the type is taken from the extension alone, whatever
    // its case.
    EXPECT_EQ(must(pick("LOGO.JPG", 3)), Json("data:image/jpeg;base64,eHh4"));
    EXPECT_TRUE(pick("largest.svg", 1 << 20));
    EXPECT_EQ(error_of(pick("large.png", (1 << 20) + 1)), "Logo is too large. Maximum size is 1 MB.");
    // A name that is only a dot and letters has no extension in std::filesystem, so .png is
    // refused.
    EXPECT_EQ(error_of(pick(".png", 3)), "Logo must be a PNG, JPG, JPEG, SVG, or WebP image");
    EXPECT_EQ(error_of(pick("gone.webp", std::nullopt)),
              "Failed to read logo file: No such file or directory");
}

TEST(Backup, IsAWorkingPrivateDatabaseWithoutTheToken) {
    TestApp app;
    const Project project = store_project(app.db());
    const std::string token(*must(app.invoke("rotate_mcp_token")).as_text());

    const std::string backup(*must(app.invoke("export_database_backup")).as_text());

    EXPECT_THAT(backup, StartsWith(app.desktop.folders.downloads / "korvalune_backup_"));
    EXPECT_EQ(fs::status(backup).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    // The raw bytes are searched and not just the tables, because SQLite can leave deleted values
    // in unused parts of a file.
    EXPECT_FALSE(contains(must(read_file(backup)), token));
    EXPECT_EQ(must(app.db().get_logs({})).at(0).description, "Database backed up to " + backup);
    // Opening takes a folder and looks for the standard file name in it, so the backup is copied
    // under that name first.
    fs::copy_file(backup, temporary() / database_file_name);
    EXPECT_EQ(must(must(Database::open(temporary()))->get_project(project.id)), project);
}

TEST(Logs, ComeAHundredAtATimeUnlessAskedOtherwise) {
    TestApp app;
    // Start-up may have logged something, and the counts below need exactly 101 + 1 entries.
    must(app.invoke("clear_logs"));
    for (int entry = 0; entry < 101; ++entry) {
        app.db().log(LogCategory::Scan, LogSeverity::Info, "scan_started", "Started");
    }
    app.db().log(LogCategory::Export, LogSeverity::Error, "failed", "No room");
    const auto count = [&](std::string_view query) {
        return must(app.invoke("get_logs", json(query))).items().size();
    };

    EXPECT_EQ(count("{}"), 100u);
    // A limit of -1 means no limit: 102 entries less the one skipped by the offset are 101. A null
    // category filters nothing.
    EXPECT_EQ(count(R"({"limit": -1, "offset": 1, "category": null})"), 101u);
    // The entry says No room, so the search ignores case.
    EXPECT_EQ(count(R"({"category": "export", "severity": "error", "search": "ROOM"})"), 1u);

    run_sql(app.db().path(), "DROP TABLE system_logs");
    EXPECT_THAT(error_of(app.invoke("get_logs")), StartsWith("Failed to get logs: "));
}

}  // namespace
}  // namespace korvalune::test
