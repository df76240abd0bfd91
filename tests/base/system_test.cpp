/*
 * Exercises file writes, a rotating log and child processes against the real file system and
 * kernel. A step that has to succeed is unwrapped by must, and an expected failure is compared as
 * text through error_of. Several checks count what lies in a folder, so a draft left behind shows
 * as one entry too many. The Linux part kills a process in mid-write and stops a large write on a
 * tmpfs of its own.
 */
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>

#include "base/child_process.h"
#include "base/log.h"
#include "base/text.h"
#include "support/paths.h"
#include "support/results.h"

namespace korvalune::test {
namespace {

using namespace std::chrono_literals;

std::vector<fs::path> entries_of(const fs::path& folder) {
    return {fs::directory_iterator(folder), fs::directory_iterator()};
}

Result<std::string> run_shell(const std::string& script, std::string_view input = "",
                              std::chrono::milliseconds limit = 60s) {
    // The cap of 4 << 20 is the 4194304 bytes that the endless yes runs into further down. The
    // made-up HOME shows whether the child gets the environment it was handed.
    return run_filter({"/bin/sh", {"-c", script}, {}, {"HOME=/elsewhere"}}, input, 4 << 20,
                      deadline_in(limit));
}

TEST(Files, WritingReplacesALinkAndLeavesNoDraft) {
    must(write_file(temporary() / "outside", "old"));
    fs::create_symlink(temporary() / "outside", home() / "link");
    must(write_file(home() / "link", "new"));
    EXPECT_EQ(must(read_file(temporary() / "outside")), "old");
    // "new" has three bytes, so a limit of two must refuse the file and not return its beginning.
    EXPECT_EQ(error_of(read_file(home() / "link", 2)), "the file is larger than 2 bytes");

    fs::create_directory(home() / "folder");
    EXPECT_EQ(error_of(write_file(home() / "folder", "x")), "Is a directory");
    // The length 6 keeps the zero byte inside the name. Passed on as a C string, the name would
    // end there and a file "a" would appear, which the count below would notice.
    EXPECT_FALSE(write_file(home() / std::string("a\0.csv", 6), "x"));
    EXPECT_EQ(entries_of(home()).size(), 2u);
}

#ifdef __linux__
TEST(Files, ACrashInMidWriteLeavesNothing) {
    const auto crash = [] {
        // Half of the 2000 bytes fit. The write that passes the limit raises SIGXFSZ, and the
        // handler turns that into a SIGKILL, after which no clean-up code can run.
        const rlimit small_files{1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &small_files);
        ::signal(SIGXFSZ, [](int) { ::raise(SIGKILL); });
        must(write_file(home() / "export", std::string(2000, 'x')));
    };
    // EXPECT_EXIT runs the crash in a child process, so the limit and the handler never touch the
    // test runner.
    EXPECT_EXIT(crash(), testing::KilledBySignal(SIGKILL), "");
    EXPECT_TRUE(fs::is_empty(home()));
}

/// An empty file system in memory, mounted on a new folder until destruction.
class MemoryDisk {
public:
    // Mounting needs the privilege to do so; without it the constructor throws. The 512 MiB hold
    // the older file and the 256 MiB written beside it.
    explicit MemoryDisk(fs::path folder) : folder_(std::move(folder)) {
        fs::create_directory(folder_);
        if (::mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=512m") != 0)
            throw std::runtime_error("cannot mount a tmpfs: " + last_system_error());
    }
    MemoryDisk(const MemoryDisk&) = delete;
    // MNT_DETACH takes the mount out of the tree at once, even if something still has a file open
    // on it.
    ~MemoryDisk() { ::umount2(folder_.c_str(), MNT_DETACH); }

    const fs::path& folder() const { return folder_; }

    // Answers 0 when the status cannot be read, which the waiting loop below takes for "nothing
    // written yet".
    uint64_t used_bytes() const {
        struct statvfs status {};
        if (::statvfs(folder_.c_str(), &status) != 0) return 0;
        return (status.f_blocks - status.f_bfree) * status.f_frsize;
    }

private:
    fs::path folder_;
};

TEST(Files, AStopEndsABigWriteInMidCourseAndKeepsTheOlderFile) {
    const MemoryDisk disk(home() / "disk");
    const fs::path file = disk.folder() / "export";
    must(write_file(file, "older"));
    const uint64_t before = disk.used_bytes();

    std::stop_source quitting;
    const std::jthread quitter([&] {
        // As soon as the first piece is on the disk.
        const Deadline end = deadline_in(1min);
        // Polls without sleeping, to stop the write near its first MiB of 256. The deadline keeps
        // a write that never shows on the disk from holding the test for ever.
        while (disk.used_bytes() < before + (1 << 20) && !has_passed(end)) {
        }
        quitting.request_stop();
    });
    EXPECT_EQ(
        error_of(write_file(file, std::string(256 << 20, 'x'), FileAccess::Usual, quitting.get_token())),
        "the write was stopped");

    EXPECT_EQ(must(read_file(file)), "older");
    // The one entry is the older file, so the half-written draft is gone.
    EXPECT_EQ(entries_of(disk.folder()).size(), 1u);
}
#endif

TEST(Log, KeepsEveryLineWhenItRotates) {
    must(start_file_log(home() / "logs", 100));
    log_debug("dropped");
    for (int line = 0; line < 6; ++line) {
        log_info("line {}", line);
    }
    std::string all;
    for (const fs::path& file : entries_of(home() / "logs")) {
        // The read limit equals the size given to the log, so a file that grew past 100 bytes
        // fails here.
        all += must(read_file(file, 100));
    }
    // Six lines hold the separator six times, which makes seven pieces. The folder lists its files
    // in no fixed order, so lines are counted and not compared in sequence.
    EXPECT_EQ(split(all, "line ").size(), 7u);
    EXPECT_FALSE(contains(all, "dropped"));
}

TEST(ChildProcess, FiltersMoreThanAPipeHolds) {
    // Three MiB are far more than a pipe buffers, so input and output must move at the same time:
    // a parent that wrote everything before reading would block against a blocked cat.
    const std::string input(3 << 20, 'x');
    EXPECT_TRUE(must(run_shell("cat; printf $HOME", input)) == input + "/elsewhere");
}

TEST(ChildProcess, ReportsEveryWayOfFailing) {
    // The shell exits without reading its input. The broken pipe must not hide the status.
    EXPECT_EQ(error_of(run_shell("exit 3", std::string(1 << 20, 'x'))), "ended with status 3");
    // A death by signal is reported as 128 plus its number, here 128 + 9.
    EXPECT_EQ(error_of(run_shell("kill -9 $$")), "ended with status 137");
    EXPECT_EQ(error_of(run_shell("yes")), "printed more than 4194304 bytes");
    EXPECT_EQ(error_of(run_shell("sleep 600", "", 50ms)), "timed out");
    EXPECT_EQ(error_of(ChildProcess::start({"/no/such/program"})),
              "/no/such/program: No such file or directory");
}

TEST(ChildProcess, GetsOnlyTheDescriptorsThatItIsHanded) {
    // Inheritable, as libraries leave theirs.
    const FileDescriptor stray(::open("/dev/null", O_RDONLY));
    // Close-on-exec, and still expected in the child as 5, because it is handed over by name. The
    // stray one lacks that flag and must be absent all the same.
    const FileDescriptor handed(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(stray && handed);
    const std::string open_in_child = must(run_filter(
        {"/bin/sh", {"-c", "ls /proc/$$/fd"}, {{handed.get(), 5}}}, "", 1 << 16, deadline_in(60s)));
    EXPECT_THAT(split_words(open_in_child), testing::ElementsAre("0", "1", "2", "5"));
}

TEST(ChildProcess, TakesItsOwnChildrenWithIt) {
    // The sleep writes to /dev/null so that it does not hold the shell's output pipe open;
    // otherwise the run would wait for it.
    const std::string grandchild(trim(must(run_shell("sleep 600 >/dev/null & echo $!"))));
    // A vanished process has no cmdline file and a zombie has an empty one; both count as ended.
    EXPECT_TRUE(
        eventually([&] { return read_file("/proc/" + grandchild + "/cmdline").value_or("").empty(); }));
}

}  // namespace
}  // namespace korvalune::test
