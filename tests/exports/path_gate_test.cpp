/*
 * Checks the gate that turns a requested export path into a resolved one or refuses it with a
 * reason. The fixture lays out a home folder with Downloads inside it and a separate folder
 * outside. The tests then add links between them, so that where a path seems to lead and where it
 * really leads differ.
 */
#include "exports/path_gate.h"

#include "support/paths.h"
#include "support/results.h"

namespace korvalune::test {
namespace {

using namespace std::string_literals;
using testing::HasSubstr;
using testing::StartsWith;

class PathGate : public testing::Test {
protected:
    PathGate() { fs::create_directories(downloads); }

    // The required extension is always csv here, and only the home and Downloads folders are
    // given.
    Result<fs::path> check(const fs::path& path) const {
        return validate_export_path({.home = user, .downloads = downloads}, path.native(), "csv");
    }

    // Resolved before use, because the gate answers resolved paths and the tests compare them
    // exactly. It also has to be declared before downloads, which is built from it.
    const fs::path user = fs::canonical(home()) / "user";
    const fs::path downloads = user / "Downloads";
    const fs::path outside = fs::canonical(temporary());
};

TEST_F(PathGate, AnswersTheResolvedPath) {
    fs::create_directory_symlink(downloads, user / "shortcut");

    EXPECT_EQ(must(check(user / "shortcut/x.CSV")), downloads / "x.CSV");
    EXPECT_EQ(must(check(user / "a..b.csv")), user / "a..b.csv");
}

TEST_F(PathGate, AllowsADownloadsFolderThatLivesOnAnotherDisk) {
    // The fixture's constructor made this folder, and a link cannot be created while the name is
    // taken.
    fs::remove(downloads);
    fs::create_directory_symlink(outside, downloads);

    EXPECT_EQ(must(check(downloads / "x.csv")), outside / "x.csv");
}

TEST_F(PathGate, RefusesEveryWayOut) {
    must(write_file(outside / "there.csv", "theirs"));
    fs::create_symlink(outside / "there.csv", downloads / "link.csv");
    // The target does not exist, so the link itself cannot be resolved although its folder can.
    fs::create_symlink(outside / "not-yet.csv", downloads / "dangling.csv");
    fs::create_directory_symlink(outside, downloads / "door");
    // This sibling's path begins with the same text as the home folder's, so a comparison of plain
    // prefixes would wrongly place it inside.
    fs::create_directory(user.string() + "2");
    const std::string not_within =
        "Export path must be within Downloads, Desktop, Documents, or home directory";

    // The s suffix keeps the characters after the NUL, where a plain literal would end at run.sh.
    // The expected texts are only beginnings, since some messages go on with details.
    const std::pair<fs::path, std::string> cases[] = {
        {downloads / "../x.txt", "Path traversal detected: path must not contain '..'"},
        {downloads / "x.csv.sh", "Invalid file extension: expected 'csv'"},
        {downloads / ".csv", "Invalid file extension"},
        {"", "Invalid file extension"},
        {"Downloads/x.csv", "Export path must be absolute"},
        {downloads / "run.sh\0.csv"s, "Failed to resolve path: the path contains a NUL character"},
        {downloads / "dangling.csv", "Failed to resolve path: "},
        {downloads / "missing/x.csv",
         "Failed to resolve parent directory " + (downloads / "missing").string()},
        {outside / "x.csv", not_within},
        {downloads / "door/x.csv", not_within},
        {user.string() + "2/x.csv", not_within},
    };
    for (const auto& [path, error] : cases) {
        EXPECT_THAT(error_of(check(path)), StartsWith(error)) << path;
    }
    // The message names the place the link leads to, not the link, and lists just the two folders
    // that check() passes.
    EXPECT_THAT(
        error_of(check(downloads / "link.csv")),
        HasSubstr(fmt::format("resolved to {}/there.csv (after following links), which is outside the "
                              "allowed folders ({}, {})",
                              outside.string(), downloads.string(), user.string())));
}

}  // namespace
}  // namespace korvalune::test
