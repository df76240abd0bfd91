/*
 * Decides whether a chosen path may be written to. validate_export_path first checks the text of
 * the path, then resolves links, and only then compares the result with the user's folders,
 * because a link could lead out of a folder that the text seems to lie in. The resolved path is
 * what it returns.
 */
#include "exports/path_gate.h"

#include <algorithm>

#include "base/text.h"

namespace korvalune {
namespace {

// Compares whole components, not characters: "/home/ana" holds "/home/ana/x.png" but not
// "/home/anabel/x.png". A folder also begins with itself.
bool begins_with(const fs::path& path, const fs::path& folder) {
    return std::mismatch(folder.begin(), folder.end(), path.begin(), path.end()).first == folder.end();
}

Result<fs::path> resolve_target(const fs::path& path) {
    // System calls end a path at its first NUL, so the path checked could differ from the one
    // opened.
    TRY(explain(refuse_nul(path), "Failed to resolve path: {}"));
    // A link that leads nowhere counts as existing, and so fails here.
    std::error_code ignored;
    if (fs::exists(fs::symlink_status(path, ignored))) {
        return explain(resolve_path(path), "Failed to resolve path: {}");
    }
    const Result<fs::path> parent = resolve_path(path.parent_path());
    if (!parent) {
        return fail("Failed to resolve parent directory {}: {}", path.parent_path().string(), parent.error());
    }
    // A file yet to be made cannot be resolved, so only its folder is, and the name is put back.
    return *parent / path.filename();
}

Result<fs::path> require_user_folder(const Folders& folders, const fs::path& resolved) {
    std::vector<std::string> allowed;
    for (const fs::path& folder : {folders.downloads, folders.desktop, folders.documents, folders.home}) {
        if (folder.empty()) continue;
        // The folder is resolved too, since a home that is itself a link would otherwise never
        // match a resolved path. If that fails, it is compared as given.
        allowed.push_back(resolve_path(folder).value_or(folder));
        if (begins_with(resolved, allowed.back())) return resolved;
    }
    if (allowed.empty()) return fail("Could not determine any allowed user directories");
    return fail(
        "Export path must be within Downloads, Desktop, Documents, or home directory: it resolved to {} (after "
        "following links), which is outside the allowed folders ({})",
        resolved.string(), join(allowed, ", "));
}

}  // namespace

Result<fs::path> validate_export_path(const Folders& folders, std::string_view path,
                                      std::string_view extension) {
    const fs::path wanted(path);
    // Only a whole component counts, so "a..b.png" passes.
    if (std::find(wanted.begin(), wanted.end(), "..") != wanted.end()) {
        return fail("Path traversal detected: path must not contain '..'");
    }
    if (!equals_ignoring_ascii_case(wanted.extension().native(), fmt::format(".{}", extension))) {
        return fail("Invalid file extension: expected '{}'", extension);
    }
    if (!wanted.is_absolute()) {
        return fail(
            "Export path must be absolute and within Downloads, Desktop, Documents, or home directory (got the "
            "relative path {})",
            path);
    }
    return require_user_folder(folders, TRY(resolve_target(wanted)));
}

bool is_inside(const fs::path& root, const fs::path& path) {
    const Result<fs::path> resolved_root = resolve_path(root);
    const Result<fs::path> resolved = resolve_path(path);
    return resolved_root && resolved && begins_with(*resolved, *resolved_root);
}

}  // namespace korvalune
