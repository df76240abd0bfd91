/*
 * Reads, writes, moves and removes files, and reports failures as the system's text. New content
 * goes through create_whole_file, which opens a file and hands it to a fill function:
 * write_to_disk for bytes in memory, copy_to_disk for another file. write_file fills a draft and
 * renames it, while move_to_new_file links first and copies only across file systems. A failed
 * open reaches the fill function as an empty descriptor, which must be reported before another
 * call changes errno.
 */
#include "base/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/file_descriptor.h"
#include "base/random.h"

namespace korvalune {
namespace {

/// Small enough that a stop is heard soon, even on a slow disk.
constexpr size_t write_piece_bytes = 1 << 20;

Result<> write_to_disk(const FileDescriptor& file, std::string_view bytes, const std::stop_token& stop) {
    if (!file) return fail(last_system_error());
    while (!bytes.empty()) {
        if (stop.stop_requested()) return fail("the write was stopped");
        const ssize_t written = ::write(file.get(), bytes.data(), std::min(bytes.size(), write_piece_bytes));
        if (written < 0 && errno != EINTR) return fail(last_system_error());
        // A write may take less than it was given, and an interrupted one takes nothing; the rest
        // goes round again.
        if (written > 0) bytes.remove_prefix(static_cast<size_t>(written));
    }
    // The bytes must be on disk before write_file renames the draft, or a crash could leave the
    // new name without its content.
    if (::fsync(file.get()) != 0) return fail(last_system_error());
    return {};
}

/// Fills a file that is new at `path`, and refuses one that is there already.
template <class Fill>
Result<> create_whole_file(const fs::path& path, FileAccess access, const Fill& fill) {
    // The umask narrows 0666 further, to 0644 with the common 022.
    const mode_t mode = access == FileAccess::OwnerOnly ? 0600 : 0666;
#ifdef O_TMPFILE
    // Where the file system allows, the file has no name until it is whole, so a crash leaves no half of it.
    if (const FileDescriptor unnamed{
            ::open(path.parent_path().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode)}) {
        TRY(fill(unnamed));
        const std::string handle = fmt::format("/proc/self/fd/{}", unnamed.get());
        // Following the link in /proc reaches the open file and gives it its name. linkat never
        // replaces a name that is taken.
        if (::linkat(AT_FDCWD, handle.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return {};
    }
#endif
    return fill(FileDescriptor(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode)));
}

Result<> copy_to_disk(const FileDescriptor& source, const FileDescriptor& file) {
    if (!source || !file) return fail(last_system_error());
    // In the kernel, without passing through our memory; unlike copy_file_range, also across file systems.
    while (const ssize_t copied = ::sendfile(file.get(), source.get(), nullptr, write_piece_bytes)) {
        if (copied < 0 && errno != EINTR) return fail(last_system_error());
    }
    if (::fsync(file.get()) != 0) return fail(last_system_error());
    return {};
}

}  // namespace

Result<> refuse_nul(const fs::path& path) {
    if (path.native().find('\0') != std::string::npos) return fail("the path contains a NUL character");
    return {};
}

Result<fs::path> resolve_path(const fs::path& path) {
    TRY(refuse_nul(path));
    std::error_code error;
    fs::path resolved = fs::canonical(path, error);
    if (error) return fail(error.message());
    return resolved;
}

Result<std::string> read_file(const fs::path& path, size_t max_bytes) {
    TRY(refuse_nul(path));
    // Without O_NONBLOCK, opening a named pipe would wait for a writer.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    // Asking the open descriptor, not the path, makes sure that the file checked is the one read.
    if (!file || ::fstat(file.get(), &status) != 0) return fail(last_system_error());
    if (!S_ISREG(status.st_mode)) return fail("not a regular file");

    std::string bytes;
    char chunk[64 * 1024];
    while (const ssize_t count = ::read(file.get(), chunk, sizeof chunk)) {
        if (count < 0 && errno != EINTR) return fail(last_system_error());
        if (count > 0) bytes.append(chunk, static_cast<size_t>(count));
        // Counts what was read, since a file can grow after fstat. With a limit of 10, 10 bytes
        // pass and 11 fail.
        if (bytes.size() > max_bytes) return fail("the file is larger than {} bytes", max_bytes);
    }
    return bytes;
}

Result<uint64_t> size_of_file(const fs::path& path) {
    std::error_code error;
    const uint64_t size = fs::file_size(path, error);
    if (error) return fail(error.message());
    return size;
}

Result<> write_file(const fs::path& path, std::string_view bytes, FileAccess access,
                    const std::stop_token& stop) {
    TRY(refuse_nul(path));
    // Removes the draft on an early return; after the rename nothing has that name any more.
    const TemporaryPath draft(draft_beside(path));
    TRY(create_whole_file(draft.path(), access,
                          [&](const FileDescriptor& file) { return write_to_disk(file, bytes, stop); }));
    if (::rename(draft.path().c_str(), path.c_str()) != 0) return fail(last_system_error());
    return {};
}

Result<> move_to_new_file(const fs::path& source, const fs::path& target, FileAccess access) {
    TRY(refuse_nul(source));
    TRY(refuse_nul(target));
    const FileDescriptor from(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (!from) return fail(last_system_error());
    const mode_t mode = access == FileAccess::OwnerOnly ? 0600 : 0644;
    // Mode and content are settled before the target name appears. A link shares the inode, so it
    // shows this mode at once.
    if (::fchmod(from.get(), mode) != 0 || ::fsync(from.get()) != 0) return fail(last_system_error());
    // Within one file system the file needs no copy: a second name, and then one less.
    if (::link(source.c_str(), target.c_str()) != 0) {
        // Only a target on another file system leads to a copy; a taken name, for one, is an
        // error.
        if (errno != EXDEV) return fail(last_system_error());
        TRY(create_whole_file(target, access,
                              [&](const FileDescriptor& file) { return copy_to_disk(from, file); }));
    }
    // The source name goes last, so a failure before this leaves it in place.
    if (::unlink(source.c_str()) != 0) return fail(last_system_error());
    return {};
}

fs::path draft_beside(const fs::path& path) {
    return path.parent_path() / fmt::format(".korvalune-{}.tmp", random_hex(8));
}

TemporaryPath::~TemporaryPath() {
    std::error_code ignored;
    // The path is empty after a move, so only the new owner removes it.
    if (!path_.empty()) fs::remove_all(path_, ignored);
}

Result<> create_folder(const fs::path& path, FileAccess access) {
    TRY(refuse_nul(path));
    std::error_code error;
    fs::create_directories(path, error);
    // Parents made on the way keep their usual mode.
    if (!error && access == FileAccess::OwnerOnly) fs::permissions(path, fs::perms::owner_all, error);
    if (error) return fail(error.message());
    return {};
}

fs::path temporary_folder() {
    std::error_code ignored;
    // A relative TMPDIR counts from the current folder: scratch in /work gives /work/scratch.
    return fs::absolute(environment_variable("TMPDIR").value_or("/tmp"), ignored);
}

std::optional<std::string> environment_variable(const char* name) {
    const char* const value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return value;
}

}  // namespace korvalune
