#pragma once

#include <stop_token>

#include "base/file_descriptor.h"
#include "base/files.h"
#include "browser/browser_role.h"

namespace korvalune {

/// A new profile folder in the temporary folder, removed on destruction. It is locked meanwhile, which is
/// how a clean-up, in this process or another, tells it from one that a crashed run left behind.
class Profile {
public:
    static Result<Profile> create(const BrowserRole& role);

    Profile(Profile&&) = default;
    ~Profile();

    const fs::path& path() const { return path_; }

    /// For when Chrome has started. As it closes, it drops its link to its socket's folder well before it
    /// removes that folder; were it killed in between, nothing else would lead the clean-up there.
    void keep_socket_link() const;

private:
    Profile(fs::path path, FileDescriptor claim) : path_(std::move(path)), claim_(std::move(claim)) {}

    fs::path path_;
    FileDescriptor claim_;
};

/// Ends the Chrome processes of that role whose profile is ours and belongs to no running job, helpers
/// included, waits up to 5 s until they are gone, then removes such folders. A stop ends the wait and leaves
/// the folders for the next clean-up. Prints what it did, and never fails. For any thread. False when some
/// of those processes still run.
bool clean_up_stale_browsers(const BrowserRole& role, const std::stop_token& stop);

/// The same for both roles, and for each again once the processes that outlived it have ended.
void startup_cleanup(const std::stop_token& stop);

}  // namespace korvalune
