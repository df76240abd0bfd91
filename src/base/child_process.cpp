/*
 * Runs other programs, each in a process group of its own, with chosen descriptors and environment
 * changes. A ChildProcess owns its group: its destructor kills whatever is left there and reaps
 * the child, so an early return cleans up too. run_filter() joins the pieces: it opens a Channel,
 * starts the child on one end, feeds and drains the other, and then waits for the exit status. One
 * mutex covers both the opening of channels and the starting of children.
 */
#include "base/child_process.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <mutex>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/spawn_descriptors.h"
#include "base/text.h"

extern char** environ;

namespace korvalune {
namespace {

using namespace std::chrono_literals;

/// Not every system can make a socket pair close-on-exec in one step; no child starts in between.
std::mutex inheritance_mutex;

/// Descriptors are first copied to this number or above, so that handing one over cannot overwrite the next.
constexpr int first_spare_descriptor = 64;

// Reads errno, so it must be called straight after the failed call. An interrupted call counts as
// one to repeat.
bool would_block() {
    return errno == EAGAIN || errno == EINTR;
}

// The pointers lead into the given strings, which must stay alive and unchanged while the result
// is in use.
std::vector<char*> null_ended(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (auto& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

std::vector<std::string> environment_with(const std::vector<std::string>& changes) {
    std::vector<std::string> entries = changes;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text = *entry;
        // The name keeps its '=', so a change to "HOME=" replaces HOME but leaves HOMEPAGE alone.
        const std::string_view name = text.substr(0, text.find('=') + 1);
        const auto replaces_it = [&](const std::string& change) { return change.starts_with(name); };
        if (std::ranges::none_of(changes, replaces_it)) entries.emplace_back(text);
    }
    return entries;
}

/// What posix_spawn needs beside the command line: the descriptors, a new group and untouched signals.
class SpawnSetup {
public:
    explicit SpawnSetup(const std::vector<Launch::Inherited>& descriptors) {
        posix_spawn_file_actions_init(&actions);
        // File actions run in the order they are added, so a stream handed over below replaces its
        // /dev/null.
        for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
            posix_spawn_file_actions_addopen(&actions, stream, "/dev/null", O_RDWR, 0);
        }
        std::vector<int> handed;
        for (const auto [ours, theirs] : descriptors) {
            // With 3 to become 4 and 4 to become 5, direct copying would overwrite 4 before its
            // turn. The copy also makes dup2 work between two different numbers, which clears
            // close-on-exec on the target. The spares must stay open until the spawn.
            const auto& spare = spares_.emplace_back(::fcntl(ours, F_DUPFD_CLOEXEC, first_spare_descriptor));
            posix_spawn_file_actions_adddup2(&actions, spare.get(), theirs);
            handed.push_back(theirs);
        }
        // Libraries open descriptors that they leave inheritable: Qt's web engine some thirty of them.
        short flags = POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
        close_the_rest(actions, flags, handed);

        posix_spawnattr_init(&attributes);
        sigset_t signals;
        sigemptyset(&signals);
        // Blocked and ignored signals are inherited through exec. The child starts with none
        // blocked, and with SIGPIPE back at its default.
        posix_spawnattr_setsigmask(&attributes, &signals);
        sigaddset(&signals, SIGPIPE);
        posix_spawnattr_setsigdefault(&attributes, &signals);
        // No group number is set, so it stays 0, which makes the child the leader of a new group
        // with its own id. The killing by group in ~ChildProcess() depends on that.
        posix_spawnattr_setflags(&attributes, flags);
    }

    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;

private:
    std::vector<FileDescriptor> spares_;
};

}  // namespace

Result<Channel> Channel::open() {
    // Held until both ends are close-on-exec. A child started earlier would keep a copy of an end,
    // and the reader might never see the stream finish.
    const std::scoped_lock lock(inheritance_mutex);
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) return fail(last_system_error());
    for (const int end : ends) {
        ::fcntl(end, F_SETFD, FD_CLOEXEC);
    }
    ::fcntl(ends[0], F_SETFL, O_NONBLOCK);
    // Only our end is non-blocking; the child gets the ordinary blocking stream that programs
    // expect.
    return Channel{FileDescriptor(ends[0]), FileDescriptor(ends[1])};
}

// Zero means try again later, and none means that the channel is broken. MSG_NOSIGNAL makes a
// closed far end an error instead of a SIGPIPE that could end this process.
std::optional<size_t> send_some(const FileDescriptor& channel, std::string_view bytes) {
    const ssize_t count = ::send(channel.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (count < 0 && !would_block()) return std::nullopt;
    return std::max<ssize_t>(count, 0);
}

// False means the end of the stream or a real error. True may come with nothing added, when no
// data is waiting yet.
bool receive_some(const FileDescriptor& channel, std::string& bytes) {
    char chunk[64 * 1024];
    const ssize_t count = ::read(channel.get(), chunk, sizeof chunk);
    if (count > 0) bytes.append(chunk, static_cast<size_t>(count));
    return count > 0 || (count < 0 && would_block());
}

Result<ChildProcess> ChildProcess::start(const Launch& launch) {
    std::vector<std::string> command = launch.arguments;
    command.insert(command.begin(), launch.program);
    std::vector<std::string> environment = environment_with(launch.environment);
    const SpawnSetup setup(launch.descriptors);

    const std::scoped_lock lock(inheritance_mutex);
    pid_t id = 0;
    // posix_spawn returns its error instead of setting errno. The pointer arrays are temporaries
    // that live until the call has returned.
    const int error = posix_spawn(&id, launch.program.c_str(), &setup.actions, &setup.attributes,
                                  null_ended(command).data(), null_ended(environment).data());
    if (error != 0) return fail("{}: {}", launch.program.string(), std::generic_category().message(error));
    return ChildProcess(id);
}

ChildProcess::~ChildProcess() {
    // A zero id must not reach kill(): minus zero is still zero, which addresses this program's
    // own group.
    if (id_ == 0) return;
    ::kill(-id_, SIGKILL);
    // Reaps the child, which would otherwise stay behind as a zombie.
    while (::waitpid(id_, nullptr, 0) < 0 && errno == EINTR) {
    }
}

std::optional<int> ChildProcess::wait_until(Deadline deadline, const std::stop_token& stop) {
    // The pauses grow from 1 ms through 2, 4, 8 and 16 to 20 ms, so short runs are noticed quickly
    // and long ones cost little.
    for (auto pause = 1ms;; pause = std::min(pause * 2, 20ms)) {
        // WNOWAIT leaves the child unreaped, so its id cannot pass to a stranger before the destructor uses
        // it.
        siginfo_t ending{};
        ::waitid(P_PID, static_cast<id_t>(id_), &ending, WEXITED | WNOHANG | WNOWAIT);
        // si_pid stays 0 while the child runs. An exit code is passed on as it is, and a signal is
        // added to 128, as shells do: SIGKILL, 9, gives 137.
        if (ending.si_pid != 0) return ending.si_status + (ending.si_code == CLD_EXITED ? 0 : 128);
        if (has_passed(deadline) || !sleep_for(std::min(pause, time_left(deadline)), stop))
            return std::nullopt;
    }
}

Result<std::string> run_filter(Launch launch, std::string_view input, size_t max_output_bytes,
                               Deadline deadline, const std::stop_token& stop) {
    Channel channel = TRY(Channel::open());
    launch.descriptors.push_back({channel.theirs.get(), STDIN_FILENO});
    launch.descriptors.push_back({channel.theirs.get(), STDOUT_FILENO});
    ChildProcess child = TRY(ChildProcess::start(launch));
    // While our copy of the child's end stayed open, the loop below would never read an end of
    // stream.
    channel.theirs.close();

    const auto interruption = [&] { return fail(stop.stop_requested() ? "was stopped" : "timed out"); };
    std::string output;
    do {
        if (stop.stop_requested() || has_passed(deadline)) return interruption();
        // Each read that adds output leads back here, so the last one is checked too. The buffer
        // can pass the limit by one read at most.
        if (output.size() > max_output_bytes) return fail("printed more than {} bytes", max_output_bytes);
        // When sending fails for good, the rest of the input is dropped: a child may stop reading
        // early, and its status then decides.
        if (!input.empty()) input.remove_prefix(send_some(channel.ours, input).value_or(input.size()));
        // Closes just the sending direction, which tells the child that its input has ended while
        // its output can still be read.
        if (input.empty()) ::shutdown(channel.ours.get(), SHUT_WR);

        // POLLOUT is asked for only while input remains; a writable socket would otherwise end
        // each poll at once and keep the loop spinning. The 50 ms cap lets a stop be noticed.
        pollfd wanted{channel.ours.get(), static_cast<short>(input.empty() ? POLLIN : POLLIN | POLLOUT), 0};
        ::poll(&wanted, 1, static_cast<int>(std::min(time_left(deadline), 50ms).count()));
    } while (receive_some(channel.ours, output));

    // The end of the output does not prove that the child has ended, since it may close its stream
    // and run on.
    const std::optional<int> status = child.wait_until(deadline, stop);
    if (!status) return interruption();
    if (*status != 0) return fail("ended with status {}", *status);
    return output;
}

bool is_executable_file(const fs::path& path) {
    // Folders carry the execute permission too, so access() alone would accept them.
    std::error_code ignored;
    return fs::is_regular_file(path, ignored) && ::access(path.c_str(), X_OK) == 0;
}

std::optional<fs::path> find_on_path(std::string_view name) {
    const std::string folders = environment_variable("PATH").value_or("");
    for (const std::string_view folder : split(folders, ":")) {
        const fs::path candidate = fs::path(folder) / name;
        // An empty or relative entry in PATH depends on the current folder and is skipped. The
        // first match wins.
        if (candidate.is_absolute() && is_executable_file(candidate)) return candidate;
    }
    return std::nullopt;
}

}  // namespace korvalune
