/*
 * Checks how free text becomes the folders and file names of exports: the cleaning of one path
 * component, the choice of the root folder, and the whole path of a scan's picture. The path tests
 * expect the same cleaning of the project and location names they pass in. The tests share no
 * state, and the last one also writes a file to show that the path can be used.
 */
#include "base/text.h"
#include "exports/export_folder.h"
#include "exports/file_names.h"
#include "support/paths.h"
#include "support/results.h"

namespace korvalune::test {
namespace {

// The keyword is fixed, so scans made here differ only in id and time until a test changes a
// field.
Scan scan_at(const std::string& id, Instant completed) {
    return {.id = id,
            .keyword = "plumber",
            .status = ScanStatus::Completed,
            .completed_at = format_rfc3339(completed)};
}

TEST(SafeComponent, MakesOneHarmlessNameOfAnyText) {
    // Windows reserves NUL and LPT9 whatever extension follows, so these gain an underscore, while
    // COMX and CONSOLE only resemble reserved names. In the last case the shortened name must not
    // end in a dot or space, so just the 78 letters remain.
    const std::pair<std::string, std::string> cases[] = {
        {"Acme: Plumbing / Heating", "Acme- Plumbing - Heating"},
        {"a\t\n \u00a0\x01z", "a z"},
        {" ..Report.. ", "Report"},
        {"../../etc", "-..-etc"},
        {"...", "Untitled"},
        {"", "Untitled"},
        {"NUL", "NUL_"},
        {"lpt9.log", "lpt9.log_"},
        {"COMX", "COMX"},
        {"CONSOLE", "CONSOLE"},
        {std::string(78, 'a') + ". and more", std::string(78, 'a')},
    };
    for (const auto& [text, name] : cases) {
        EXPECT_EQ(safe_component(text), name);
    }
}

TEST(ExportRoot, OnlyAnAbsoluteFolderReplacesTheDefault) {
    const Folders folders{.home = "/u", .downloads = "/u/Downloads"};
    EXPECT_EQ(must(export_root(folders, {.download_path = "  /Volumes/Ext  "})).path, "/Volumes/Ext");
    for (const char* unusable : {"exports/mine", "~/Exports", ""}) {
        EXPECT_EQ(must(export_root(folders, {.download_path = unusable})).path,
                  "/u/Downloads/Korvalune Scans");
    }
}

TEST(ScanImagePath, CarriesTheTimeOnlyWhenAnotherScanWouldTakeTheName) {
    using namespace std::chrono_literals;
    // The middle of the month is March in every time zone, so its local start gives the day
    // 2025-03-01 wherever the test runs.
    const Instant midnight = start_of_local_month(*parse_rfc3339("2025-03-15T00:00:00Z")).seconds;
    const Scan scan = scan_at("a", midnight + 14h + 32min);
    const Scan same_day = scan_at("b", midnight + 1min);
    Scan failed = same_day;
    failed.status = ScanStatus::Failed;
    Scan other_keyword = same_day;
    other_keyword.keyword = "drains";

    // None of the others competes for the name: one failed, one has another keyword, and one ended
    // a minute before midnight, on the day before.
    EXPECT_EQ(scan_image_path("/r", "A/B", scan, {scan, failed, other_keyword, scan_at("c", midnight - 1min)},
                              "  ", {}),
              "/r/A-B/plumber/2025-03-01.png");
    // The scan at 00:01 would take the same name, so 14 h 32 min after midnight is added as 1432.
    EXPECT_EQ(scan_image_path("/r", "A", scan, {scan, same_day}, " Joe's Pizza / Main St", {}),
              "/r/A/plumber/2025-03-01 1432 - Joe's Pizza - Main St.png");
}

TEST(ScanImagePath, NamesOfWideCharactersFitTheFileSystem) {
    // Each of these characters takes four bytes in UTF-8, so the name is 400 bytes long, more than
    // the 255 that common file systems allow.
    const std::string wide = replace_all(std::string(100, 'x'), "x", "🍕");
    const fs::path path = scan_image_path(home(), wide, {.keyword = wide}, {}, wide, {});

    must(write_export(path, "image", {}));

    // A cut inside a character would leave invalid UTF-8.
    EXPECT_TRUE(is_valid_utf8(path.native()));
    EXPECT_EQ(path.extension(), ".png");
}

}  // namespace
}  // namespace korvalune::test
