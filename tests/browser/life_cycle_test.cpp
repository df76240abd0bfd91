/*
 * Checks that a browser leaves no process and no profile behind, whether it is closed, destroyed,
 * killed or never starts, and that the clean-up at start-up ends what a crashed run left while
 * sparing what is in use. Most clean-up tests use shell and Perl processes that carry a browser's
 * switches on their command line, and one uses a real Chrome. Processes appear and end in their
 * own time, so the tests wait with eventually before they sweep or judge. The final tests cover
 * the shared print browser, which must survive a clean-up that runs during its job.
 */
#include <atomic>
#include <csignal>

#include <sys/ptrace.h>
#include <sys/wait.h>

#include "base/random.h"
#include "base/text.h"
#include "browser/chrome_path.h"
#include "browser/print_browser.h"
#include "browser/process_table.h"
#include "support/browser_leftovers.h"
#include "support/paths.h"
#include "support/results.h"

namespace korvalune::test {
namespace {

using namespace std::chrono_literals;

/// A process that waits for ever, with a browser's switches on its command line.
ChildProcess lookalike(const fs::path& profile) {
    // What follows the script only fills $0 and the positional parameters, which the script
    // ignores but the process table shows. The "; true" keeps the shell from replacing itself with
    // sleep, which would lose that command line.
    return must(ChildProcess::start({"/bin/sh",
                                     {"-c", "sleep 1000; true", "chrome", std::string(scanner_role.marker),
                                      "--user-data-dir=" + profile.string()}}));
}

/// One of that browser's helpers which, like the network service, keeps making its cache folder again.
ChildProcess helper_lookalike(const fs::path& profile) {
    // Makes the profile, Default and Cache in this order, as mkdir creates one level at a time,
    // and again every 5 ms. A sweep that removed the folder before ending this process would see
    // it return.
    return must(ChildProcess::start(
        {"/usr/bin/perl",
         {"-e", "while (1) { mkdir $_ for @ARGV[0, 1, 2]; select undef, undef, undef, 0.005 }",
          profile.string(), (profile / "Default").string(), (profile / "Default/Cache").string(),
          "--type=utility", "--user-data-dir=" + profile.string()}}));
}

/// One of its two crash handlers, which leave its process group and name only a folder inside the profile.
ChildProcess crash_handler_lookalike(const fs::path& profile) {
    // There is no --user-data-dir here, so only the path in --database ties the process to its
    // profile.
    return must(
        ChildProcess::start({"/bin/sh",
                             {"-c", "sleep 1000; true", "chrome_crashpad_handler", "--monitor-self",
                              "--database=" + (profile / "config/chromium/Crash Reports").string()}}));
}

/// A lookalike that no kill can end before `release`: it is traced, and stops on its way out.
class Survivor {
public:
    explicit Survivor(const fs::path& profile) : process_(lookalike(profile)) {
        // PTRACE_SEIZE attaches without stopping the process, and PTRACE_O_TRACEEXIT halts it as
        // it exits, so that it still exists after a kill.
        if (::ptrace(PTRACE_SEIZE, process_.id(), nullptr, PTRACE_O_TRACEEXIT) != 0)
            throw std::runtime_error("cannot trace the lookalike: " + last_system_error());
    }

    // Waits for the stop on the way out and then lets the process finish. Call it only when
    // something is killing the process, or the wait lasts as long as its sleep, and from the
    // thread that built the object, since ptrace obeys only the tracing thread.
    void release() {
        int status = 0;
        ::waitpid(process_.id(), &status, __WALL);
        ::ptrace(PTRACE_DETACH, process_.id(), nullptr, nullptr);
    }

private:
    ChildProcess process_;
};

TEST(BrowserLifeCycle, NothingOutlivesTheBrowserClosedOrNot) {
    // The first round closes the browser explicitly; the second leaves everything to the
    // destructor.
    for (const bool in_order : {true, false}) {
        {
            BrowserManager browser = must(launch_browser({}, {}));
            const Page page = must(browser.new_page());
            // Proves that chrome_processes sees this browser, without which finding nothing
            // afterwards would mean little.
            EXPECT_THAT(chrome_processes(), testing::Contains(browser.process_id()));
            if (in_order) browser.shutdown("test");
        }
        EXPECT_TRUE(chrome_left_nothing());
    }
}

TEST(BrowserLifeCycle, NothingOutlivesABrowserKilledWhileItCloses) {
    {
        const BrowserManager browser = must(launch_browser({}, {}));
        // The first thing that a closing Chrome clears away.
        ASSERT_TRUE(fs::remove(browser.profile_folder() / "SingletonSocket"));
    }
    EXPECT_TRUE(chrome_left_nothing());
}

TEST(BrowserLifeCycle, ChromeWritesNothingOutsideItsProfile) {
    {
        BrowserManager browser = must(launch_browser({}, {}));
        must(must(browser.new_page()).navigate("about:blank"));
        browser.shutdown("test");
    }
    EXPECT_TRUE(chrome_left_nothing());
    EXPECT_TRUE(fs::is_empty(home()));
}

TEST(BrowserLifeCycle, AFailedLaunchSaysWhyTwice) {
    const fs::path broken = home() / "chrome";
    // The script complains on stderr and exits at once. Its words must appear in the error of both
    // attempts.
    must(write_file(broken, "#!/bin/sh\necho 'libnss3.so is missing' >&2\n"));
    fs::permissions(broken, fs::perms::owner_all);
    EXPECT_EQ(error_of(launch_browser(broken, {})),
              "Failed to initialize browser (attempts: 2): "
              "first=Chrome launch failed: Chrome has exited (libnss3.so is missing), "
              "second=Chrome launch failed: Chrome has exited (libnss3.so is missing)");
    EXPECT_TRUE(chrome_left_nothing());
}

TEST(BrowserLifeCycle, CleanUpEndsOnlyWhatACrashedRunLeft) {
    // The prefix and a fresh id give the folder the look of a profile that no running program
    // holds.
    const fs::path stale = temporary() / ("korvalune-chromium-" + new_uuid());
    const fs::path unrelated = temporary() / "unrelated";
    must(create_folder(stale / "Default"));
    must(create_folder(unrelated));
    const Profile live = must(Profile::create(scanner_role));
    ChildProcess left_behind[] = {lookalike(stale), helper_lookalike(stale), helper_lookalike(stale),
                                  crash_handler_lookalike(stale)};
    // Spared for three reasons: the profile is live, the folder's name is not that of a profile,
    // or the name fits but the folder lies in home() and not among the temporary files.
    ChildProcess spared[] = {
        lookalike(live.path()), helper_lookalike(live.path()), crash_handler_lookalike(live.path()),
        lookalike(unrelated),   helper_lookalike(unrelated),   lookalike(home() / stale.filename())};
    // A process started a moment ago may not show its final command line yet, and a sweep that
    // came too early would miss it.
    ASSERT_TRUE(eventually([] { return chrome_processes().size() >= 9; }));

    startup_cleanup({});

    // Already ended: a helper left running would make the folder again.
    for (ChildProcess& process : left_behind) {
        // A deadline of 0 ms accepts only processes that had ended when the clean-up returned; 128
        // + 9 says that SIGKILL did it.
        EXPECT_EQ(process.wait_until(deadline_in(0ms)), 128 + 9);
    }
    for (ChildProcess& process : spared) {
        // No status after 50 ms means that the process is still running.
        EXPECT_EQ(process.wait_until(deadline_in(50ms)), std::nullopt);
    }
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(live.path()) && fs::exists(unrelated));
}

/// The ids of the processes whose command line names this test's temporary folder and holds `word`.
std::vector<int> processes_naming(std::string_view word) {
    std::vector<int> ids;
    for (const RunningProcess& process : running_processes()) {
        // The "=" demands that the folder begins a switch's value, which keeps the processes of
        // other tests and other browsers out of the list.
        if (contains(process.command_line, word) &&
            contains(process.command_line, "=" + temporary().string()))
            ids.push_back(process.id);
    }
    return ids;
}

TEST(BrowserLifeCycle, TheCleanUpEndsTheCrashHandlersThatOutliveTheirChromeAndItsProfile) {
    const fs::path stale = temporary() / ("korvalune-chromium-" + new_uuid());
    must(create_folder(stale));
    std::vector<std::string> switches = {"--headless", std::string(scanner_role.marker),
                                         "--user-data-dir=" + stale.string(), "--remote-debugging-port=0"};
    // Chrome refuses to start as root with its sandbox on.
    if (::geteuid() == 0) switches.emplace_back("--no-sandbox");
    // The configuration folder lies inside the profile, so the crash handlers' database does too,
    // and their command lines name it.
    ChildProcess chrome = must(ChildProcess::start(
        {must(choose_chrome({})), switches, {}, {"XDG_CONFIG_HOME=" + (stale / "config").string()}}));
    ASSERT_TRUE(eventually([] { return processes_naming("chrome_crashpad_handler").size() == 2; }));

    // Held, they cannot notice that their Chrome is gone, as those that a crashed run left did not.
    for (const int id : processes_naming("chrome_crashpad_handler")) {
        ::kill(id, SIGSTOP);
    }
    for (const int id : processes_naming("--user-data-dir=")) {
        ::kill(id, SIGKILL);
    }
    // Collects the killed Chrome, so that it does not linger as a zombie.
    chrome.wait_until(deadline_in(5s));
    // With the profile gone, the clean-up has no folder to lead it to the handlers and must find
    // them by their command lines.
    fs::remove_all(stale);

    startup_cleanup({});
    const std::vector<int> left = processes_naming("chrome_crashpad_handler");
    EXPECT_THAT(left, testing::IsEmpty());
    EXPECT_THAT(chrome_processes(), testing::IsEmpty());
    // Ends what a failed check found, so that stopped handlers do not disturb later tests. SIGKILL
    // works on stopped processes too.
    for (const int id : left) {
        ::kill(id, SIGKILL);
    }
}

TEST(BrowserLifeCycle, TheStartUpCleanUpSweepsAgainOnceAProcessThatOutlivedItHasEnded) {
    const fs::path stale = temporary() / ("korvalune-chromium-" + new_uuid());
    must(create_folder(stale));
    Survivor survivor(stale);
    ASSERT_TRUE(eventually([] { return !chrome_processes().empty(); }));

    // Runs on its own thread because it has to wait for the survivor, which this thread releases
    // only after the first sweep.
    std::jthread cleanup([] { startup_cleanup({}); });
    ASSERT_TRUE(eventually([&] { return !fs::exists(stale); }));
    // What it still wrote after the first sweep.
    must(create_folder(stale / "Default/Cache"));
    survivor.release();
    // The folder may be judged only when the clean-up has returned, as the second sweep comes
    // after the release.
    cleanup.join();
    EXPECT_FALSE(fs::exists(stale));
}

TEST(PrintBrowser, ServesOneCallerAtATimeAndOutlastsAJobsCleanUp) {
    std::atomic<int> users = 0;
    const auto print = [&] {
        EXPECT_TRUE(with_print_browser({}, {}, {}, [&](BrowserManager& browser) -> Result<> {
            // If both callers were inside at once, the second would count 2.
            EXPECT_EQ(++users, 1);
            // Another job's clean-up in the middle of this one: the PDF printed next shows that
            // the browser lived through it.
            startup_cleanup({});
            EXPECT_TRUE(must(browser.new_page()).print_to_pdf());
            --users;
            return {};
        }));
    };
    { const std::jthread first(print), second(print); }
    EXPECT_TRUE(chrome_left_nothing());
}

TEST(PrintBrowser, ExplainsATimeOutAndAMissingChrome) {
    const auto hang = [](BrowserManager& browser) -> Result<> {
        // The endless script never answers, so evaluate returns only when the time limit ends it.
        // The work then fails with its own error, which the caller must not see in place of the
        // time-out.
        if (auto page = browser.new_page(); page && page->evaluate("for (;;);")) return {};
        return fail("the work's own error");
    };
    EXPECT_EQ(error_of(with_print_browser({}, {.work = 1s}, {}, hang)),
              "report export timed out after 1s; the print browser did not finish — try again");
    // The launch fails before the work is called, so the message tells of Chrome and not of a
    // time-out.
    EXPECT_THAT(
        error_of(with_print_browser("/no/chrome", {}, {}, hang)),
        testing::StartsWith(
            "Chrome is required to export a PDF report, but the browser could not be launched: Chrome launch failed: /no/chrome"));
    EXPECT_TRUE(chrome_left_nothing());
}

}  // namespace
}  // namespace korvalune::test
