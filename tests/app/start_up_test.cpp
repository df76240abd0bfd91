/*
 * Checks what a start of the app tidies up: interrupted scans and reports, half-finished
 * deletions, credentials outside the keychain, and old logs. Most tests bring a store or folder
 * into the state an earlier run could have left, call `restart`, and read the result from the
 * store, the log or the disk. The daily pruning is tested without a restart, on a `SteppedClock`
 * that lets the test and the pruning thread move in step.
 */
#include <condition_variable>

#include "app/housekeeping.h"
#include "base/time.h"
#include "support/samples.h"
#include "support/test_app.h"

namespace korvalune::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Descriptions come in the order in which `get_logs` returns the entries, and the `ElementsAre`
// expectations depend on it.
std::vector<std::string> logged(TestApp& app, const std::string& event) {
    std::vector<std::string> descriptions;
    for (const LogEntry& entry : must(app.db().get_logs({.search = event}))) {
        descriptions.push_back(entry.description);
    }
    return descriptions;
}

/// An entry whose event is "aged" and whose description is its age.
void store_aged_log_entry(Database& db, std::chrono::hours age, std::string_view description) {
    const auto time = format_rfc3339(std::chrono::system_clock::now() - age);
    // The description also fills the row's first column, so entries in the same test need
    // different texts.
    run_sql(
        db.path(),
        fmt::format("INSERT INTO system_logs VALUES ('{0}', '{1}', 'system', 'info', 'aged', '{0}', NULL)",
                    description, time));
}

/// Each pause lasts until the test lets the time pass.
class SteppedClock final : public Clock {
public:
    // Starts from the real time, so that entries aged against the system clock have the right age
    // here, and moves on only through `pass`.
    Instant now() const override {
        const std::scoped_lock lock(mutex_);
        return start_ + passed_;
    }

    bool sleep_for(std::chrono::milliseconds duration, const std::stop_token& stop) override {
        std::unique_lock lock(mutex_);
        pauses_.push_back(duration);
        changed_.notify_all();
        // Counted from the moment the pause begins: time passed earlier does not shorten it.
        const auto until = passed_ + duration;
        // Gives the predicate's value, so a stop before the time is up returns false, which tells
        // the caller to end its loop.
        return changed_.wait(lock, stop, [&] { return passed_ >= until; });
    }

    /// Once `count` pauses have begun.
    std::vector<std::chrono::milliseconds> await_pauses(size_t count) {
        std::unique_lock lock(mutex_);
        // Waits without a time limit; a pause that never begins hangs the test.
        changed_.wait(lock, [&] { return pauses_.size() >= count; });
        return pauses_;
    }

    void pass(std::chrono::milliseconds duration) {
        const std::scoped_lock lock(mutex_);
        passed_ += duration;
        // Sleepers and `await_pauses` share one condition variable, so all are woken and each
        // tests its own condition.
        changed_.notify_all();
    }

private:
    const Instant start_ = std::chrono::system_clock::now();
    // Guards `passed_` and `pauses_`, which the test and the sleeping thread both use.
    mutable std::mutex mutex_;
    // The `_any` kind is needed for waiting with a stop token.
    std::condition_variable_any changed_;
    std::chrono::milliseconds passed_{0};
    std::vector<std::chrono::milliseconds> pauses_;
};

void make_old(const fs::path& path, int days) {
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::days(days));
}

TEST(StartUp, FailsWhatAnEarlierRunLeftUnfinished) {
    TestApp app;
    EXPECT_THAT(logged(app, "app_started"), ElementsAre("Korvalune v3.9.1 started"));
    // Nothing to recover at the first start, so the entry expected below comes from the restart.
    EXPECT_THAT(logged(app, "scans_recovered"), IsEmpty());
    const Project project = store_project(app.db());
    const Scan finished = store_scan(app.db(), project, {{}});
    must(app.db().create_scan({.id = "running", .project_id = project.id, .status = ScanStatus::Running}));
    must(app.db().create_scan({.id = "pending", .project_id = project.id, .status = ScanStatus::Pending}));
    // Belongs to the completed scan, so its failure is due to the report itself and not to a
    // failed scan.
    const auto report = must(app.db().insert_report_row({.project_id = project.id, .scan_id = finished.id}));

    app.restart();

    EXPECT_EQ(must(app.db().get_scan("running"))->status, ScanStatus::Failed);
    EXPECT_EQ(must(app.db().get_scan(finished.id))->status, ScanStatus::Completed);
    EXPECT_EQ(must(app.db().get_report(report.id))->error, "Interrupted by app restart");
    // The running and the pending scan make two; the completed one is not counted.
    EXPECT_THAT(logged(app, "scans_recovered"),
                ElementsAre("Recovered 2 interrupted scan(s) marked as failed on startup"));
}

TEST(StartUp, FinishesAProjectDeletionCutShortOnceStartedAndAQuitLeavesTheRestToTheNextStart) {
    TestApp app;
    const Scan kept = store_scan(app.db(), store_project(app.db()), {{}});
    // A deletion cut short left 1,000 scans of 49 points of a project that is gone.
    run_sql(app.db().path(), R"sql(
        PRAGMA foreign_keys = OFF;
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000)
        INSERT INTO scans (id, project_id, keyword, status, total_points, completed_points)
        SELECT 'left-' || i, 'gone', 'plumber', 'completed', 49, 49 FROM n;
        WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 48)
        INSERT INTO scan_results (id, scan_id, latitude, longitude, rank, found, scanned_at, is_center, top_results)
        SELECT s.id || '-' || n.i, s.id, -31.95, 115.86, n.i % 21, 1, '2026-03-01T10:00:00+00:00', n.i = 0, '[]'
        FROM scans s, n WHERE s.project_id = 'gone')sql");
    const fs::path file = app.db().path();
    // Reads the file directly, so it also works while the app is shut.
    const auto left = [&] { return count(file, "SELECT COUNT(*) FROM scans WHERE project_id = 'gone'"); };

    // The start leaves them to the background, which a quit stops between two batches.
    app.restart();
    app.quit();
    // Had the deletion finished before the quit, this would fail, and the next start would have
    // nothing left to prove.
    EXPECT_GT(left(), 0);
    app.restart();
    EXPECT_TRUE(eventually([&] { return left() == 0; }));
    // The points must go along with their scans, while the other project's scan stays.
    EXPECT_EQ(count(file, "SELECT COUNT(*) FROM scan_results WHERE scan_id LIKE 'left-%'"), 0);
    EXPECT_TRUE(must(app.db().get_scan(kept.id)));
}

TEST(StartUp, TriesTheKeychainAgainAtTheNextStart) {
    TestApp app;
    must(app.secrets.set("psi_api_key", "old"));
    // Puts the login into the settings table, from where a start moves it to the keychain.
    run_sql(app.db().path(), "UPDATE settings SET dataforseo_login = 'me', dataforseo_password = 'secret'");

    app.secrets.set_locked(true);
    app.restart();
    // The failure is logged and the app starts all the same; the login must survive in the store
    // for the next attempt to succeed.
    EXPECT_THAT(logged(app, "dataforseo_migration_failed"), ElementsAre(HasSubstr("the keychain is locked")));

    app.secrets.set_locked(false);
    app.restart();
    EXPECT_EQ(logged(app, "dataforseo_credentials_migrated").size(), 1);
    EXPECT_EQ(must(app.secrets.get("dataforseo_password")), "secret");
    // The entry set at the beginning is gone by now, removed from the keychain by a start.
    EXPECT_EQ(must(app.secrets.get("psi_api_key")), std::nullopt);
}

TEST(StartUp, DeletesOldLogFilesButNeitherFoldersNorTheOpenOne) {
    TestApp app;
    const fs::path logs = app.desktop.folders.data / "logs";
    must(write_file(logs / "old.log", "x"));
    must(write_file(logs / "recent.log", "x"));
    must(create_folder(logs / "folder"));
    for (const char* name : {"old.log", "folder", "Korvalune.log"}) {
        // All three are past the 90 days, so age alone cannot explain why the folder and the open
        // log stay.
        make_old(logs / name, 91);
    }
    make_old(logs / "recent.log", 89);

    app.restart();

    EXPECT_FALSE(fs::exists(logs / "old.log"));
    EXPECT_TRUE(fs::exists(logs / "recent.log"));
    EXPECT_TRUE(fs::exists(logs / "folder"));
    // The count of 1 covers `old.log` alone. Finding the message in `Korvalune.log` also shows
    // that this file is still being written.
    EXPECT_THAT(must(read_file(logs / "Korvalune.log")),
                HasSubstr("[Log] Pruned 1 old log files (>90 days)"));
}

TEST(StartUp, DeletesLogEntriesOlderThanNinetyDays) {
    TestApp app;
    // One day either side of the limit: 89 stays and 91 goes.
    store_aged_log_entry(app.db(), std::chrono::days(89), "89");
    store_aged_log_entry(app.db(), std::chrono::days(91), "91");

    app.restart();

    EXPECT_THAT(logged(app, "aged"), ElementsAre("89"));
}

TEST(StartUp, DeletesOldLogEntriesOnceADayWhileRunning) {
    using namespace std::chrono_literals;
    TestApp app;
    store_aged_log_entry(app.db(), 88 * 24h, "88 days");
    // Both entries are under 90 days now. After one more day they are 89 and 90.5 days old, so
    // just this one crosses the limit.
    store_aged_log_entry(app.db(), 89 * 24h + 12h, "89 and a half days");
    SteppedClock clock;
    // Declared after the app and the clock, so it is stopped and joined before either is
    // destroyed.
    const std::jthread pruning =
        prune_old_logs_daily(app.db(), clock, app.desktop.folders.data / "logs" / "Korvalune.log");

    // The first pause must have begun before time passes, or it would start after the step and end
    // a day later. It also shows that the thread waits before it prunes.
    clock.await_pauses(1);
    EXPECT_THAT(logged(app, "aged"), ElementsAre("88 days", "89 and a half days"));
    clock.pass(24h);
    // The next pause begins only once this day's pruning is over.
    EXPECT_THAT(clock.await_pauses(2), ElementsAre(24h, 24h));
    EXPECT_THAT(logged(app, "aged"), ElementsAre("88 days"));
}

}  // namespace
}  // namespace korvalune::test
