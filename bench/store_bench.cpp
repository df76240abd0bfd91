// An agency's whole history in one store: projects of 10 keywords, each scanned weekly and kept to 100 scans
// a keyword, 65 points a scan and 20 listings a point, every field filled. Last, a project of 1,000 more
// scans is deleted and a keyword of a client pruned to its newest scan. Measured at 1,000 and at 100,000
// scans; an argument measures that number only.

#include <atomic>
#include <fstream>
#include <set>
#include <thread>

#include <SQLiteCpp/SQLiteCpp.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/random.h"
#include "base/text.h"
#include "base/time.h"
#include "bench/support/agency.h"
#include "bench/support/figures.h"
#include "support/legacy_store.h"
#include "support/mcp_calls.h"
#include "support/samples.h"
#include "support/test_app.h"

namespace korvalune::bench {
namespace {

using namespace std::chrono_literals;
using test::must;

constexpr int points_per_scan = 65;
/// An older version's store of this many scans of 49 points, each point with its listings in full.
constexpr int older_store_scans = 300;
constexpr double longest_read_wait_ms = 100;

// The least that answers what the projects page shows: each keyword's two newest scans with their average
// rank from the totals that each scan keeps, and each project's latest scan.
constexpr const char* bare_summaries = R"sql(
    SELECT p.id, k.value, (s.rank_sum + (s.result_points - s.ranked_points) * 20) * 1.0 / s.result_points
    FROM projects p, json_each(p.keywords) k
    JOIN scans s ON s.id IN (SELECT id FROM scans WHERE project_id = p.id AND keyword = k.value
                             AND status = 'completed' ORDER BY completed_at DESC LIMIT 2)
    UNION ALL
    SELECT p.id, (SELECT MAX(completed_at) FROM scans WHERE project_id = p.id AND status = 'completed'), NULL
    FROM projects p)sql";

// The least that answers a keyword history: the 13 newest scans of each keyword, with their figures.
constexpr const char* bare_history = R"sql(
    WITH newest AS (
        SELECT id, result_points, found_points, top3_points, ranked_points, rank_sum, best_rank,
               ROW_NUMBER() OVER (PARTITION BY keyword ORDER BY completed_at DESC) AS place
        FROM scans WHERE project_id = ?1 AND status = 'completed')
    SELECT id, result_points, found_points, top3_points * 1.0 / result_points, rank_sum * 1.0 / ranked_points,
           (rank_sum + (result_points - ranked_points) * 20) * 1.0 / result_points, best_rank
    FROM newest WHERE place <= 13)sql";

// The least that answers a period summary: the project's scans of the period with their figures, and of each
// keyword the listings and the points' places of its latest scan in the period and of the last one before.
constexpr const char* bare_period = R"sql(
    WITH kept AS (SELECT id, keyword, completed_at, result_points, found_points, top3_points, ranked_points,
                         rank_sum, best_rank, cost_usd
                  FROM scans WHERE project_id = ?1 AND status = 'completed'),
    ends AS (SELECT keyword, MAX(completed_at) AS completed_at FROM kept
             WHERE completed_at BETWEEN ?2 AND ?3 GROUP BY keyword
             UNION ALL
             SELECT keyword, MAX(completed_at) FROM kept WHERE completed_at < ?2 GROUP BY keyword),
    chosen AS (SELECT id FROM kept JOIN ends USING (keyword, completed_at))
    SELECT id, rank_sum + result_points + found_points + top3_points + ranked_points + best_rank + cost_usd
    FROM kept WHERE completed_at BETWEEN ?2 AND ?3
    UNION ALL
    SELECT s.scan_id, l.listing FROM chosen c JOIN scan_listings s ON s.scan_id = c.id, json_each(s.listing_ids) j
    LEFT JOIN listings l ON l.id = j.value
    UNION ALL
    SELECT scan_id, listing_places FROM scan_results WHERE scan_id IN (SELECT id FROM chosen))sql";

/// The last four weeks of the agency's history.
constexpr std::pair<std::chrono::weeks, std::chrono::weeks> period_weeks = {
    std::chrono::weeks(weeks_kept - 4), std::chrono::weeks(weeks_kept)};

/// Holds the store of the agency and one more project, whose scans are doomed.
struct Agency {
    explicit Agency(int scans) : total_scans(std::max(1, scans / scans_per_project) * scans_per_project) {
        const std::vector<std::string> projects =
            fill_agency(app.db(), total_scans / scans_per_project + 1, points_per_scan).project_ids;
        client = projects.front();
        doomed = projects.back();
    }

    std::unique_ptr<SQLite::Database> bare_connection() const {
        return std::make_unique<SQLite::Database>(app.db().path().string());
    }

    /// The name of a figure of this store.
    std::string figure(std::string_view name) const {
        return fmt::format("{} at {} scans", name, total_scans);
    }

    mutable test::TestApp app;
    int total_scans;
    std::string client;
    std::string doomed;
};

void run_bare(SQLite::Database& connection, const char* sql,
              const std::vector<std::string>& parameters = {}) {
    SQLite::Statement query(connection, sql);
    for (size_t index = 0; index < parameters.size(); ++index) {
        query.bind(static_cast<int>(index + 1), parameters[index]);
    }
    while (query.executeStep()) {
    }
}

/// The longest that a short read of another thread waited while `work` ran, in milliseconds.
double longest_read_wait(Database& db, const std::function<void()>& work) {
    std::atomic<bool> is_over = false;
    double longest = 0;
    std::jthread reader([&] {
        while (!is_over) {
            longest = std::max(longest, seconds([&] { must(db.get_settings()); }) * 1000);
        }
    });
    work();
    is_over = true;
    reader.join();
    return longest;
}

/// Drops the file's pages from the system's cache, as after the machine's start.
void forget_cached(const fs::path& file) {
    for (const char* suffix : {"", "-wal"}) {
        const int descriptor = ::open((file.string() + suffix).c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0) continue;
        ::fdatasync(descriptor);
        ::posix_fadvise(descriptor, 0, 0, POSIX_FADV_DONTNEED);
        ::close(descriptor);
    }
}

void measure_reads(Agency& agency) {
    test::TestApp& app = agency.app;
    const auto summaries = [&] { must(app.invoke("get_project_summaries")); };
    const auto bare = agency.bare_connection();
    report_at_most(agency.figure("project summaries / bare SQL"),
                   time_ratio(
                       summaries, [&] { run_bare(*bare, bare_summaries); }, 10),
                   2);
    report_at_most(agency.figure("project summaries, warm (ms)"), seconds(summaries) * 1000, 200);
    report_at_most(agency.figure("longest read wait during project summaries (ms)"),
                   longest_read_wait(app.db(),
                                     [&] {
                                         for (int round = 0; round < 5; ++round)
                                             summaries();
                                     }),
                   longest_read_wait_ms);

    const Json history_arguments = Json::object({{"project_id", agency.client}});
    report_at_most(
        agency.figure("keyword history / bare SQL"),
        time_ratio([&] { must(test::call_tool_for_text(app, "get_keyword_history", history_arguments)); },
                   [&] { run_bare(*bare, bare_history, {agency.client}); }, 10),
        2);

    const Instant first_week(history_start);
    const std::string from = format_rfc3339(first_week + period_weeks.first);
    const std::string to = format_rfc3339(first_week + period_weeks.second);
    const Json period_arguments = Json::object({{"project_id", agency.client}, {"from", from}, {"to", to}});
    report_at_most(
        agency.figure("period summary / bare SQL"),
        time_ratio(
            [&] { must(test::call_tool_for_text(app, "get_project_period_summary", period_arguments)); },
            [&] {
                run_bare(*bare, bare_period, {agency.client, from, to});
            },
            10),
        3);

    app.restart();
    forget_cached(app.db().path());
    report_at_most(agency.figure("project summaries, first after a start (ms)"), seconds(summaries) * 1000,
                   1000);
}

void measure_deletions(Agency& agency) {
    Database& db = agency.app.db();
    report_at_most(agency.figure("longest read wait during a prune (ms)"),
                   longest_read_wait(db, [&] { must(db.prune_scans(agency.client, "keyword 0", 1)); }),
                   longest_read_wait_ms);
    report_at_most(agency.figure("longest read wait during a project delete (ms)"),
                   longest_read_wait(db, [&] { must(db.delete_project_with_reports(agency.doomed)); }),
                   longest_read_wait_ms);
    const uint64_t log_bytes = must(size_of_file(db.path().string() + "-wal"));
    report_at_most(agency.figure("write-ahead log after the delete (MB)"), log_bytes / 1e6, 16.8);
}

uint64_t resident_bytes() {
    uint64_t pages = 0;
    uint64_t resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
}

/// The disk that the files which the process opened since `before`, or that lie at `paths`, take.
uint64_t disk_of_new_files(const std::set<ino_t>& before, const std::vector<fs::path>& paths) {
    std::set<ino_t> counted;
    uint64_t bytes = 0;
    const auto add = [&](int result, const struct stat& status) {
        if (result == 0 && S_ISREG(status.st_mode) && !before.contains(status.st_ino) &&
            counted.insert(status.st_ino).second) {
            bytes += static_cast<uint64_t>(status.st_blocks) * 512;
        }
    };
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd", ignored)) {
        struct stat status {};
        add(::stat(entry.path().c_str(), &status), status);
    }
    for (const fs::path& path : paths) {
        struct stat status {};
        add(::stat(path.c_str(), &status), status);
    }
    return bytes;
}

std::set<ino_t> files_of_the_process() {
    std::set<ino_t> files;
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd", ignored)) {
        struct stat status {};
        if (::stat(entry.path().c_str(), &status) == 0) files.insert(status.st_ino);
    }
    return files;
}

void measure_backup(Agency& agency) {
    Database& db = agency.app.db();
    const fs::path folder = agency.app.desktop.folders.downloads;
    const fs::path target = folder / "backup.db";
    const std::vector<fs::path> drafts = {db.path().parent_path() / "backup.draft",
                                          db.path().parent_path() / "backup.draft-journal", target};

    const std::set<ino_t> before = files_of_the_process();
    const uint64_t resident_before = resident_bytes();
    std::atomic<bool> is_over = false;
    uint64_t peak_memory = resident_before;
    uint64_t peak_disk = 0;
    std::jthread sampler([&] {
        while (!is_over) {
            peak_memory = std::max(peak_memory, resident_bytes());
            peak_disk = std::max(peak_disk, disk_of_new_files(before, drafts));
            std::this_thread::sleep_for(1ms);
        }
    });
    must(db.backup_to(target));
    is_over = true;
    sampler.join();
    const uint64_t backup_bytes = static_cast<uint64_t>(fs::file_size(target));

    report_at_most(agency.figure("backup: memory beyond the program's own (MB)"),
                   (peak_memory - resident_before) / 1e6, 8);
    report_at_most(agency.figure("backup: disk beyond the backup / the backup"),
                   (peak_disk - std::min(peak_disk, backup_bytes)) / static_cast<double>(backup_bytes), 1);

    // The time is of further copies, which take turns, since the disk's other load may slow either of them.
    fs::remove(target);
    const auto bare = agency.bare_connection();
    const auto then_remove = [&target](const std::function<void()>& copy) {
        return [&target, copy] {
            copy();
            fs::remove(target);
        };
    };
    const double ratio = time_ratio(
        then_remove([&] { must(db.backup_to(target)); }),
        then_remove([&] { SQLite::Statement(*bare, "VACUUM INTO '" + target.string() + "'").exec(); }), 3);
    report_at_most(agency.figure("backup / VACUUM INTO of the same store"), ratio, 1.5);
    report_at_most(agency.figure("longest read wait during a backup (ms)"),
                   longest_read_wait(db, then_remove([&] { must(db.backup_to(target)); })),
                   longest_read_wait_ms);
}

/// An older version's store, once converted, and then compacted as the program does after the conversion.
void measure_compaction() {
    const Project project = test::sample_project();
    const fs::path folder = temporary_folder() / "older";
    test::write_legacy_store(folder, project, test::weekly_history(project, older_store_scans));
    const auto db = must(Database::open(folder));
    while (must(db->convert_legacy_listings(1'000))) {
    }
    const auto converted = static_cast<double>(fs::file_size(db->path()));
    if (!must(db->compact_after_conversion()))
        throw std::runtime_error("the converted store was not compacted");
    const auto compacted = static_cast<double>(fs::file_size(db->path()));
    fmt::print(stderr, "An older store of {} scans, converted: {:.1f} MB, then compacted: {:.1f} MB\n",
               older_store_scans, converted / 1e6, compacted / 1e6);
    report_at_most(
        fmt::format("converted older store, compacted / before (file size) at {} scans", older_store_scans),
        compacted / converted, 0.5);
}

}  // namespace
}  // namespace korvalune::bench

int main(int argc, char** argv) {
    using namespace korvalune;
    const std::vector<int> sizes = argc > 1 ? std::vector{std::stoi(argv[1])} : std::vector{1'000, 100'000};
    const fs::path temporary = temporary_folder();
    try {
        for (const int scans : sizes) {
            // The program's folders follow these, which must be our own.
            const TemporaryPath root(temporary / ("korvalune-bench-" + random_hex(4)));
            for (const auto& [variable, folder] : {std::pair("HOME", "home"), {"TMPDIR", "tmp"}}) {
                test::must(create_folder(root.path() / folder));
                ::setenv(variable, (root.path() / folder).c_str(), 1);
            }
            bench::Agency agency(scans);
            fmt::print(stderr, "A store of {} scans and {} more to delete: {:.0f} MB\n", agency.total_scans,
                       bench::scans_per_project, fs::file_size(agency.app.db().path()) / 1e6);
            bench::measure_backup(agency);
            bench::measure_reads(agency);
            bench::measure_deletions(agency);
            if (scans == sizes.front()) bench::measure_compaction();
        }
    } catch (const std::exception& error) {
        // Unwound, so that no store is left behind.
        fmt::print(stderr, "{}\n", error.what());
        return 1;
    }
}
