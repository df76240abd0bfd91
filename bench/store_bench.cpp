// An agency's whole history in one store: projects of 10 keywords, each scanned over and over, 65 points a
// scan and 20 listings a point, every field filled. The argument is the number of scans, 1,000 unless given;
// a project of 1,000 more scans waits to be pruned and deleted.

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
#include "bench/support/figures.h"
#include "support/mcp_calls.h"
#include "support/samples.h"
#include "support/test_app.h"

namespace korvalune::bench {
namespace {

using namespace std::chrono_literals;
using test::must;

constexpr int keywords_per_project = 10;
constexpr int points_per_scan = 65;
constexpr int scans_of_doomed_project = 1000;
constexpr double longest_read_wait_ms = 100;

// Copies the one scan that the program stored to every project, keyword and week, in the program's format.
constexpr const char* copy_scans = R"sql(
    WITH RECURSIVE keyword(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM keyword WHERE n + 1 < {keywords}),
                   week(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM week WHERE n + 1 < {weeks})
    INSERT INTO scans (id, project_id, keyword, status, total_points, completed_points, grid_spacing_meters,
                       started_at, completed_at, cost_usd)
    SELECT lower(hex(randomblob(16))), p.id, 'keyword ' || keyword.n, 'completed', t.total_points,
           t.completed_points, t.grid_spacing_meters,
           strftime('%Y-%m-%dT%H:%M:%SZ', 1700000000 + week.n * 604800 + keyword.n * 600, 'unixepoch'),
           strftime('%Y-%m-%dT%H:%M:%SZ', 1700000300 + week.n * 604800 + keyword.n * 600, 'unixepoch'),
           t.cost_usd
    FROM projects p, keyword, week, (SELECT * FROM scans WHERE id = '{template}') t
    WHERE p.id IN ({projects});

    INSERT INTO scan_usage SELECT id, substr(started_at, 1, 10), 'schedule' FROM scans WHERE id != '{template}'
        AND project_id IN ({projects});

    INSERT INTO scan_results
    SELECT lower(hex(randomblob(16))), s.id, r.latitude, r.longitude, r.rank, r.found, r.error, s.completed_at,
           r.is_center, r.top_results
    FROM scans s JOIN scan_results r ON r.scan_id = '{template}'
    WHERE s.id != '{template}' AND s.project_id IN ({projects}))sql";

// The least that answers what the projects page shows: each keyword's two newest scans with their average
// rank, and each project's latest scan.
constexpr const char* bare_summaries = R"sql(
    SELECT p.id, k.value, (SELECT AVG(COALESCE(rank, 20)) FROM scan_results WHERE scan_id = s.id)
    FROM projects p, json_each(p.keywords) k
    JOIN scans s ON s.id IN (SELECT id FROM scans WHERE project_id = p.id AND keyword = k.value
                             AND status = 'completed' ORDER BY completed_at DESC LIMIT 2)
    UNION ALL
    SELECT project_id, MAX(completed_at), NULL FROM scans WHERE status = 'completed' GROUP BY project_id)sql";

// The least that answers a keyword history: the 13 newest scans of each keyword, with their figures.
constexpr const char* bare_history = R"sql(
    WITH newest AS (
        SELECT id, ROW_NUMBER() OVER (PARTITION BY keyword ORDER BY completed_at DESC) AS place
        FROM scans WHERE project_id = ?1 AND status = 'completed')
    SELECT scan_id, COUNT(*), SUM(found), SUM(rank <= 3), AVG(rank), AVG(COALESCE(rank, 20)), MIN(rank)
    FROM scan_results WHERE scan_id IN (SELECT id FROM newest WHERE place <= 13) GROUP BY scan_id)sql";

std::vector<BusinessResult> listings() {
    std::vector<BusinessResult> listed;
    for (int place = 1; place <= 20; ++place) {
        listed.push_back({.name = fmt::format("Plumbing Business {}", place),
                          .rating = 4.6,
                          .review_count = 180 + place,
                          .place_id = "ChIJ" + random_hex(12),
                          .category = "Plumber"});
    }
    return listed;
}

Project agency_project(int index) {
    Project project = test::sample_project();
    project.name = fmt::format("Client {}", index);
    project.keywords.clear();
    for (int keyword = 0; keyword < keywords_per_project; ++keyword) {
        project.keywords.push_back(fmt::format("keyword {}", keyword));
    }
    return project;
}

/// Stores a scan as a scan stores itself.
Scan store_template_scan(Database& db, const Project& project) {
    const Scan scan{new_uuid(),      project.id, "keyword 0", ScanStatus::Running,
                    points_per_scan, 0,          1000,        now_rfc3339()};
    must(db.create_scan(scan));
    const std::vector<BusinessResult> rivals = listings();
    for (int index = 0; index < points_per_scan; ++index) {
        std::vector<BusinessResult> listed = rivals;
        listed[index % 20].name = project.business_name;
        must(db.save_scan_result({.id = new_uuid(),
                                  .scan_id = scan.id,
                                  .latitude = -31.95 + index * 0.001,
                                  .longitude = 115.86,
                                  .rank = index % 20 + 1,
                                  .found = true,
                                  .top_results = listed,
                                  .scanned_at = now_rfc3339(),
                                  .is_center = index == 0}));
        must(db.update_scan_progress(scan.id, index + 1));
    }
    must(db.update_scan_status_if_terminal(scan.id, ScanStatus::Completed, points_per_scan));
    return scan;
}

std::string quoted_ids(const std::vector<Project>& projects) {
    std::vector<std::string> ids;
    for (const Project& project : projects) {
        ids.push_back(fmt::format("'{}'", project.id));
    }
    return join(ids, ", ");
}

/// Throws unless a copied scan reads exactly as the one that the program stored.
void expect_read_as_own(Database& db, const Scan& original, const std::string& copy_id) {
    const auto strip = [](std::vector<ScanResult> results) {
        for (ScanResult& result : results) {
            result.id = result.scan_id = result.scanned_at = "";
        }
        // In the order of their random ids.
        std::ranges::sort(results, {}, &ScanResult::latitude);
        return results;
    };
    const std::optional<Scan> copy = must(db.get_scan(copy_id));
    if (!copy || copy->status != ScanStatus::Completed || copy->completed_points != points_per_scan ||
        strip(must(db.get_scan_results(copy_id))) != strip(must(db.get_scan_results(original.id)))) {
        throw std::runtime_error("the program does not read a copied scan as its own");
    }
}

/// Holds the store of the agency and one more project, whose scans are doomed.
struct Agency {
    explicit Agency(int scans) {
        const int projects = std::max(10, scans / 1000);
        const int weeks = std::max(1, scans / (projects * keywords_per_project));
        for (int index = 0; index < projects; ++index) {
            clients.push_back(test::store_project(app.db(), agency_project(index)));
        }
        doomed = test::store_project(app.db(), agency_project(projects));
        const Scan original = store_template_scan(app.db(), clients[0]);
        const auto copy = [&](const std::vector<Project>& owners, int count) {
            test::run_sql(
                app.db().path(),
                fmt::format(copy_scans, fmt::arg("keywords", keywords_per_project), fmt::arg("weeks", count),
                            fmt::arg("template", original.id), fmt::arg("projects", quoted_ids(owners))));
        };
        copy(clients, weeks);
        copy({doomed}, scans_of_doomed_project / keywords_per_project);
        expect_read_as_own(app.db(), original, must(app.db().get_scans_by_project(clients[0].id)).at(1).id);
        must(app.db().delete_scan(original.id));
        total_scans = projects * keywords_per_project * weeks;
    }

    std::unique_ptr<SQLite::Database> bare_connection() const {
        return std::make_unique<SQLite::Database>(app.db().path().string());
    }

    mutable test::TestApp app;
    std::vector<Project> clients;
    Project doomed;
    int total_scans = 0;
};

void run_bare(SQLite::Database& connection, const char* sql, const std::string& parameter = {}) {
    SQLite::Statement query(connection, sql);
    if (!parameter.empty()) query.bind(1, parameter);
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
    report_at_most("project summaries / bare SQL",
                   time_ratio(
                       summaries, [&] { run_bare(*bare, bare_summaries); }, 10),
                   2);
    report_at_most("project summaries, warm (ms)", seconds(summaries) * 1000, 200);
    report_at_most("longest read wait during project summaries (ms)",
                   longest_read_wait(app.db(),
                                     [&] {
                                         for (int round = 0; round < 5; ++round)
                                             summaries();
                                     }),
                   longest_read_wait_ms);

    const Json history_arguments = Json::object({{"project_id", agency.clients[0].id}});
    report_at_most("keyword history / bare SQL",
                   time_ratio([&] { must(test::call_tool(app, "get_keyword_history", history_arguments)); },
                              [&] { run_bare(*bare, bare_history, agency.clients[0].id); }, 10),
                   2);

    app.restart();
    forget_cached(app.db().path());
    report_at_most("project summaries, first after a start (ms)", seconds(summaries) * 1000, 1000);
}

void measure_deletions(Agency& agency) {
    Database& db = agency.app.db();
    report_at_most("longest read wait during a prune (ms)",
                   longest_read_wait(db, [&] { must(db.prune_scans(agency.doomed.id, "keyword 0", 1)); }),
                   longest_read_wait_ms);
    report_at_most("longest read wait during a project delete (ms)",
                   longest_read_wait(db, [&] { must(db.delete_project_with_reports(agency.doomed.id)); }),
                   longest_read_wait_ms);
    const uint64_t log_bytes = must(size_of_file(db.path().string() + "-wal"));
    report_at_most("write-ahead log after the delete (MB)", log_bytes / 1e6, 16.8);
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
    const double backup_seconds = seconds([&] { must(db.backup_to(target)); });
    is_over = true;
    sampler.join();
    const uint64_t backup_bytes = static_cast<uint64_t>(fs::file_size(target));

    report_at_most("backup: memory beyond the program's own (MB)", (peak_memory - resident_before) / 1e6, 8);
    report_at_most("backup: disk beyond the backup / the backup",
                   (peak_disk - std::min(peak_disk, backup_bytes)) / static_cast<double>(backup_bytes), 1);

    fs::remove(target);
    const auto bare = agency.bare_connection();
    const double vacuum_seconds =
        seconds([&] { SQLite::Statement(*bare, "VACUUM INTO '" + target.string() + "'").exec(); });
    fs::remove(target);
    report_at_most("backup / VACUUM INTO of the same store", backup_seconds / vacuum_seconds, 1.5);
}

}  // namespace
}  // namespace korvalune::bench

int main(int argc, char** argv) {
    using namespace korvalune;
    // The program's folders follow these, which must be our own.
    const TemporaryPath root(temporary_folder() / ("korvalune-bench-" + random_hex(4)));
    for (const auto& [variable, folder] : {std::pair("HOME", "home"), {"TMPDIR", "tmp"}}) {
        test::must(create_folder(root.path() / folder));
        ::setenv(variable, (root.path() / folder).c_str(), 1);
    }

    bench::Agency agency(argc > 1 ? std::stoi(argv[1]) : 1000);
    fmt::print(stderr, "A store of {} scans and {} more to delete: {:.0f} MB\n", agency.total_scans,
               bench::scans_of_doomed_project, fs::file_size(agency.app.db().path()) / 1e6);
    bench::measure_backup(agency);
    bench::measure_reads(agency);
    bench::measure_deletions(agency);
}
