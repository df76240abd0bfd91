/*
 * Checks the database file itself: who may read it, when opening refuses it, how an older schema
 * is upgraded and what a backup contains. Several tests keep only the path of a database that
 * open_database made; the object dies at the end of that statement, before the file is changed
 * from outside. Database::open then takes the folder, not the file.
 */
#include <future>

#include <sys/mount.h>

#include "base/file_descriptor.h"
#include "base/text.h"
#include "support/paths.h"
#include "support/results.h"
#include "support/samples.h"

namespace korvalune::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// The order of a directory iteration is unspecified, so the names are sorted to make an exact
// comparison possible.
std::vector<std::string> files_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename());
    }
    std::ranges::sort(names);
    return names;
}

bool is_private(const fs::path& path) {
    return (fs::status(path).permissions() & (fs::perms::group_all | fs::perms::others_all)) ==
           fs::perms::none;
}

TEST(DatabaseFile, StartsWithTheDefaultsAndIsPrivate) {
    const auto db = open_database();
    EXPECT_EQ(must(db->get_settings()), AppSettings());
    EXPECT_TRUE(is_private(db->path().parent_path()));
    for (const char* suffix : {"", "-wal", "-shm"}) {
        EXPECT_TRUE(is_private(db->path().string() + suffix)) << suffix;
    }
}

TEST(DatabaseFile, ANewerOrCorruptOneIsRefusedUntouched) {
    const fs::path path = open_database()->path();
    const auto expect_refusal = [&](const char* reason) {
        const std::string before = must(read_file(path));
        EXPECT_THAT(error_of(Database::open(path.parent_path())), HasSubstr(reason));
        EXPECT_TRUE(must(read_file(path)) == before);
    };
    // Leaving WAL mode changes the file's header, so an opening that switched to WAL before it
    // checked the version would alter the bytes compared afterwards.
    run_sql(path, "PRAGMA journal_mode = DELETE; PRAGMA user_version = 999");
    expect_refusal("newer version");
    must(write_file(path, std::string(8192, 'x')));
    expect_refusal("not a database");
}

TEST(DatabaseFile, AFailedMigrationLeavesNoHalfSchema) {
    const fs::path path = home() / database_file_name;
    // An empty file is a valid SQLite database with no tables. The table made next gets in the way
    // of a migration.
    must(write_file(path, ""));
    run_sql(path, "CREATE TABLE settings (foreign_column)");
    EXPECT_THAT(error_of(Database::open(home())), HasSubstr("already exists"));
    run_sql(path, "DROP TABLE settings");
    // This would fail with the same kind of error if the first attempt had left any of its tables
    // behind.
    EXPECT_TRUE(Database::open(home()));
}

TEST(DatabaseFile, AnOlderReportKeepsWhatItsScanOrItsMapSectionSays) {
    // The schema is taken back to user_version 1 by hand, so that the next opening runs the later
    // migrations over real rows. Indexes go before their columns, because SQLite refuses to drop a
    // column that an index uses.
    const fs::path path = open_database()->path();
    // As the store was before reports kept these.
    run_sql(path, R"sql(
        DROP INDEX scans_by_completion;
        ALTER TABLE reports DROP COLUMN scan_keyword;
        ALTER TABLE reports DROP COLUMN grid_spacing_meters;
        ALTER TABLE reports DROP COLUMN scan_completed_at;
        DROP INDEX api_usage_by_project;
        ALTER TABLE api_usage DROP COLUMN project_id;
        DROP TRIGGER scan_point_counted;
        DROP TABLE listing_conversion;
        DROP TABLE scan_listings;
        DROP TABLE listings;
        ALTER TABLE scan_results DROP COLUMN listing_places;
        DROP INDEX scans_by_keyword;
        DROP TABLE scan_totals_filling;
        DROP INDEX scans_untotalled;
        ALTER TABLE scans DROP COLUMN result_points;
        ALTER TABLE scans DROP COLUMN found_points;
        ALTER TABLE scans DROP COLUMN top3_points;
        ALTER TABLE scans DROP COLUMN ranked_points;
        ALTER TABLE scans DROP COLUMN rank_sum;
        ALTER TABLE scans DROP COLUMN best_rank;
        PRAGMA user_version = 1;
        INSERT INTO projects VALUES ('p', 'P', 'B', NULL, 0, 0, '[]', 3, 500, 'square', NULL, 'prospect', '', '');
        INSERT INTO scans VALUES ('s', 'p', 'wood fired pizza', 'completed', 9, 9, 800, NULL, '2026-03-01', NULL);
        INSERT INTO reports (id, kind, project_id, scan_id, place_id, business_name, status, created_at,
                             updated_at, sections_json)
        VALUES ('kept', 'prospect', 'p', 's', 'x', 'B', 'complete', '', '', NULL),
               ('gone', 'prospect', 'p', 'deleted', 'x', 'B', 'complete', '', '',
                '{"map_visibility":{"source":"grid scan for ''it''s late''"}}'),
               ('bare', 'prospect', 'p', 'deleted', 'x', 'B', 'failed', '', '', NULL);)sql");
    const auto db = must(Database::open(path.parent_path()));
    const auto facts = [&](const char* id) {
        const ReportRecord report = *must(db->get_report(id));
        return fmt::format("{} {} {}", report.scan_keyword.value_or("-"),
                           report.grid_spacing_meters.value_or(0), report.scan_completed_at.value_or("-"));
    };
    EXPECT_EQ(facts("kept"), "wood fired pizza 800 2026-03-01");
    // The scan is gone, so only the keyword can be recovered, from the quoted part of the
    // section's source. The apostrophe inside it must not end the keyword early. Spacing and time
    // stay unset.
    EXPECT_EQ(facts("gone"), "it's late 0 -");
    EXPECT_EQ(facts("bare"), "- 0 -");
}

TEST(DatabaseFile, ABackupOnTheSameDiskOrAnotherWorksAndHoldsNoSecret) {
    const auto db = open_database();
    const Project project = store_project(*db);
    must(db->set_mcp_token("secret-token"));
    run_sql(db->path(),
            "UPDATE settings SET dataforseo_login = 'secret-login', dataforseo_password = 'secret'");

    EXPECT_FALSE(db->backup_to(home() / "nowhere" / database_file_name));
    const fs::path other_disk = home() / "another disk";
    must(create_folder(other_disk));
    // A separate file system cannot be reached by renaming or hard-linking a file from the
    // database's folder. Mounting one needs the privilege to do so.
    ASSERT_EQ(::mount("tmpfs", other_disk.c_str(), "tmpfs", 0, "size=16m"), 0) << last_system_error();
    // The pointer serves as a guard: it frees nothing, but unmounts when the test ends, also after
    // a failed assertion. MNT_DETACH works even while files there are open.
    const std::unique_ptr<const fs::path, void (*)(const fs::path*)> unmount(
        &other_disk, [](const fs::path* path) { ::umount2(path->c_str(), MNT_DETACH); });

    // The apostrophe would end an SQL string early if the path were put into a statement
    // unescaped.
    for (const fs::path& folder : {home() / "it's here", other_disk}) {
        SCOPED_TRACE(folder);
        const fs::path backup = folder / database_file_name;
        must(create_folder(folder));
        must(db->backup_to(backup));
        EXPECT_EQ(error_of(db->backup_to(backup)), "output file already exists");

        EXPECT_TRUE(is_private(backup));
        // The token, the login and the password all begin with this word, so one search covers
        // them.
        EXPECT_FALSE(contains(must(read_file(backup)), "secret"));
        EXPECT_EQ(must(must(Database::open(folder))->get_project(project.id)), project);
        EXPECT_EQ(must(db->get_mcp_token()), "secret-token");
        EXPECT_THAT(files_in(db->path().parent_path()),
                    ElementsAre(database_file_name, "korvalune.db-shm", "korvalune.db-wal"));
    }
}

TEST(DatabaseFile, ABackupNeedsNotTheLockThatOtherReadsAndWritesTake) {
    const auto db = open_database();
    const Project project = store_project(*db);
    const fs::path copy = home() / "copy";
    must(create_folder(copy));
    // Declared outside the block so that, if the wait fails, the connection is released before
    // this future is destroyed. The destructor of a future from std::async waits for its task,
    // which could hang while the lock is held.
    std::future<Result<>> copied;
    {
        const auto busy = db->conn();
        copied = std::async(std::launch::async, [&] { return db->backup_to(copy / database_file_name); });
        ASSERT_EQ(copied.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    }
    must(copied.get());
    EXPECT_EQ(must(must(Database::open(copy))->get_project(project.id)), project);
}

TEST(DatabaseFile, TheDraftsOfABackupThatWasCutShortGoAtTheNextOpening) {
    const fs::path folder = open_database()->path().parent_path();
    for (const char* draft : {"backup.draft", "backup.draft-journal"}) {
        must(write_file(folder / draft, "secret-token"));
    }
    const auto db = must(Database::open(folder));
    EXPECT_THAT(files_in(folder), ElementsAre(database_file_name, "korvalune.db-shm", "korvalune.db-wal"));
}

}  // namespace
}  // namespace korvalune::test
