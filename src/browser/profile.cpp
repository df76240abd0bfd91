#include "browser/profile.h"

#include <csignal>
#include <mutex>
#include <set>

#include <fcntl.h>
#include <sys/file.h>

#include "base/deadline.h"
#include "base/log.h"
#include "base/random.h"
#include "base/text.h"
#include "browser/process_table.h"

namespace korvalune {
namespace {

using namespace std::chrono_literals;

constexpr size_t uuid_length = 36;

/// How long the start-up clean-up waits for processes that outlive their kill.
constexpr auto survivors_wait = 10min;

/// Chrome's name for its socket and for the link to it in the profile, and ours for a copy of that link.
constexpr std::string_view socket_name = "SingletonSocket";
constexpr std::string_view kept_link_name = "KeptSingletonSocket";

/// Keeps a clean-up from finding a folder between its creation and its lock.
std::mutex claims_mutex;

/// Nothing when the folder is another's, or is no folder.
FileDescriptor claim(const fs::path& folder) {
    FileDescriptor descriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (descriptor && ::flock(descriptor.get(), LOCK_EX | LOCK_NB) != 0) descriptor.close();
    return descriptor;
}

/// Chrome keeps its lock's socket in a folder beside the profile, and leaves it there when it is killed.
void cleanup_browser_locks(const fs::path& profile) {
    std::error_code ignored;
    const std::string_view link =
        fs::is_symlink(profile / kept_link_name, ignored) ? kept_link_name : socket_name;
    const fs::path folder = fs::read_symlink(profile / link, ignored).parent_path();
    if (!fs::equivalent(folder.parent_path(), profile.parent_path(), ignored)) return;
    fs::remove(folder / socket_name, ignored);
    fs::remove(folder / "SingletonCookie", ignored);
    fs::remove(folder, ignored);
}

void cleanup_profile_dir(const fs::path& profile) {
    cleanup_browser_locks(profile);
    std::error_code error;
    // A process that was just killed can still finish making a file.
    for (int attempt = 0; attempt < 10; ++attempt) {
        fs::remove_all(profile, error);
        if (!error) return print_diagnostic("[BrowserLifecycle] profile_removed path={}", profile.string());
        sleep_for(50ms, {});
    }
    print_diagnostic("[BrowserLifecycle] profile_remove_failed path={} error={}", profile.string(),
                     error.message());
}

/// Whether one of the options names a profile folder of the role that is gone or belongs to no running job.
/// The main process names it as `--user-data-dir`, and so do its helpers (renderers, the network service and
/// the like); the two crash handlers, which leave the process group and outlive the rest, name a folder
/// inside it as their `--database`.
bool is_stale_chrome(const std::string& command_line, const BrowserRole& role) {
    const std::string start = "=" + (temporary_folder() / role.profile_prefix).string();
    for (size_t position = command_line.find(start); position != command_line.npos;
         position = command_line.find(start, position + 1)) {
        const std::string profile = command_line.substr(position + 1, start.size() - 1 + uuid_length);
        const size_t end = position + 1 + profile.size();
        if (profile.size() != start.size() - 1 + uuid_length) continue;
        if (end < command_line.size() && command_line[end] != ' ' && command_line[end] != '/') continue;
        std::error_code ignored;
        if (!fs::exists(profile, ignored) || claim(profile)) return true;
    }
    return false;
}

std::vector<int> stale_chrome_processes(const BrowserRole& role) {
    std::vector<int> ids;
    for (const RunningProcess& process : running_processes()) {
        if (is_stale_chrome(process.command_line, role)) ids.push_back(process.id);
    }
    return ids;
}

/// Helpers outlive a killed main process, and the network service makes its cache folder again, so the
/// folders may go only once none is left. False when some still run, or the program is asked to stop.
bool kill_stale_chrome_matching(const BrowserRole& role, const std::stop_token& stop) {
    constexpr auto most_wait = 5s;
    const Deadline end = deadline_in(most_wait);
    std::set<int> matched;
    std::set<int> signalled;
    std::vector<int> left = stale_chrome_processes(role);
    while (!left.empty() && !has_passed(end) && !stop.stop_requested()) {
        for (const int id : left) {
            matched.insert(id);
            if (::kill(id, SIGKILL) == 0) signalled.insert(id);
        }
        if (!sleep_for(20ms, stop)) break;
        left = stale_chrome_processes(role);
    }
    if (!matched.empty()) {
        print_diagnostic("[ScanEngine] Killed stale {} Chrome processes: matched={} signalled={}", role.label,
                         matched.size(), signalled.size());
    }
    if (!left.empty() && !stop.stop_requested()) {
        print_diagnostic("[ScanEngine] {} stale {} Chrome processes still run after {}s", left.size(),
                         role.label, most_wait.count());
    }
    return left.empty() && !stop.stop_requested();
}

void sweep_stale_profile_dirs(const BrowserRole& role) {
    std::error_code error;
    for (fs::directory_iterator entry(temporary_folder(), error), end; !error && entry != end;
         entry.increment(error)) {
        if (!entry->path().filename().string().starts_with(role.profile_prefix)) continue;
        if (const FileDescriptor claimed = claim(entry->path())) cleanup_profile_dir(entry->path());
    }
}

}  // namespace

Result<Profile> Profile::create(const BrowserRole& role) {
    const std::scoped_lock lock(claims_mutex);
    fs::path path = temporary_folder() / (std::string(role.profile_prefix) + new_uuid());
    TRY(explain(create_folder(path, FileAccess::OwnerOnly), "could not create a profile folder: {}"));
    FileDescriptor claimed = claim(path);
    if (!claimed) return fail("could not lock the profile folder: {}", last_system_error());
    return Profile(std::move(path), std::move(claimed));
}

Profile::~Profile() {
    if (claim_) cleanup_profile_dir(path_);
}

void Profile::keep_socket_link() const {
    std::error_code ignored;
    fs::copy_symlink(path_ / socket_name, path_ / kept_link_name, ignored);
}

bool clean_up_stale_browsers(const BrowserRole& role, const std::stop_token& stop) {
    const std::scoped_lock lock(claims_mutex);
    const bool is_over = kill_stale_chrome_matching(role, stop);
    if (!stop.stop_requested()) sweep_stale_profile_dirs(role);
    return is_over;
}

void startup_cleanup(const std::stop_token& stop) {
    for (const BrowserRole* role : {&scanner_role, &print_role}) {
        if (clean_up_stale_browsers(*role, stop)) continue;
        // One that outlived the wait, held up in the kernel say, may still write into its folder: that
        // goes once it has ended, and the folders with it.
        const Deadline end = deadline_in(survivors_wait);
        while (!stale_chrome_processes(*role).empty() && !has_passed(end) && sleep_for(250ms, stop)) {
        }
        if (!stop.stop_requested()) clean_up_stale_browsers(*role, stop);
    }
}

}  // namespace korvalune
