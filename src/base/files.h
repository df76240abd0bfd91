#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

#include "base/result.h"

/// Errors here are the system's bare text ("Permission denied"); the caller says what it was doing.
namespace korvalune {

namespace fs = std::filesystem;

enum class FileAccess { Usual, OwnerOnly };

/// The system would stop reading a path at a NUL, and so use another one than was checked.
Result<> refuse_nul(const fs::path& path);

/// The absolute path of something that exists, with every link followed.
Result<fs::path> resolve_path(const fs::path& path);

/// Reads a regular file. One of more than `max_bytes` is refused, never cut.
Result<std::string> read_file(const fs::path& path, size_t max_bytes = SIZE_MAX);

Result<uint64_t> size_of_file(const fs::path& path);

/// Writes beside `path` and renames, so a failure leaves an older file whole and no new one. A link at
/// `path` is replaced, not followed. A stop fails the write between two of its 1 MiB pieces.
Result<> write_file(const fs::path& path, std::string_view bytes, FileAccess access = FileAccess::Usual,
                    const std::stop_token& stop = {});

/// Moves a whole file to a name that nothing has, and refuses one that is taken; the file never shows there
/// half written. Within one file system it is linked there. Across two it is copied, where the system allows
/// as a file without a name until it is whole.
Result<> move_to_new_file(const fs::path& source, const fs::path& target,
                          FileAccess access = FileAccess::Usual);

/// Creates a folder and its parents. With OwnerOnly the folder itself is closed to others, even if it
/// existed.
Result<> create_folder(const fs::path& path, FileAccess access = FileAccess::Usual);

/// An unused, hidden name in the folder of `path`, from which a finished file can be renamed onto it.
fs::path draft_beside(const fs::path& path);

/// Removes whatever is at a path, file or folder, when it goes out of scope.
class TemporaryPath {
public:
    explicit TemporaryPath(fs::path path) : path_(std::move(path)) {}
    TemporaryPath(TemporaryPath&& other) noexcept : path_(std::exchange(other.path_, {})) {}
    ~TemporaryPath();

    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

/// TMPDIR, else "/tmp".
fs::path temporary_folder();

/// An environment variable; none when it is unset or empty.
std::optional<std::string> environment_variable(const char* name);

}  // namespace korvalune
