#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/deadline.h"
#include "base/file_descriptor.h"
#include "base/files.h"
#include "base/result.h"

namespace korvalune {

/// A two-way byte channel to a child process. Our end never blocks, and neither end leaks into other
/// children.
struct Channel {
    FileDescriptor ours;
    FileDescriptor theirs;

    static Result<Channel> open();
};

/// Sends what the channel takes now: the count, or none once the other end has gone. Raises no SIGPIPE.
std::optional<size_t> send_some(const FileDescriptor& channel, std::string_view bytes);
/// Appends what has arrived to `bytes`; false once the other end has gone.
bool receive_some(const FileDescriptor& channel, std::string& bytes);

struct Launch {
    /// One of our descriptors, and the number under which the child finds it.
    struct Inherited {
        int ours;
        int theirs;
    };

    fs::path program;
    std::vector<std::string> arguments;
    /// Standard streams that are not listed are /dev/null. No other descriptor of ours reaches the child.
    std::vector<Inherited> descriptors;
    /// "NAME=value" entries that add to, or replace, our own environment.
    std::vector<std::string> environment;
};

/// A child in a process group of its own. Destruction kills that group and reaps the child, so nothing
/// that it started outlives this object. For one thread at a time.
class ChildProcess {
public:
    static Result<ChildProcess> start(const Launch& launch);

    ChildProcess(ChildProcess&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
    ChildProcess& operator=(ChildProcess other) noexcept {
        std::swap(id_, other.id_);
        return *this;
    }
    ~ChildProcess();

    int id() const { return id_; }
    /// The exit status, or 128 plus the signal that ended it; none while it still runs at the deadline.
    std::optional<int> wait_until(Deadline deadline, const std::stop_token& stop = {});

private:
    explicit ChildProcess(int id) : id_(id) {}

    int id_;
};

/// Runs a program as a filter, from `input` to what it prints. Fails, and kills it, when it exits with
/// another status than 0, prints more than `max_output_bytes`, passes the deadline or is stopped.
Result<std::string> run_filter(Launch launch, std::string_view input, size_t max_output_bytes,
                               Deadline deadline, const std::stop_token& stop = {});

bool is_executable_file(const fs::path& path);
/// The first executable of that name in the absolute folders of PATH.
std::optional<fs::path> find_on_path(std::string_view name);

}  // namespace korvalune
