/*
 * Collects the user's folders from Qt's standard paths, apart from the program settings folder,
 * which comes from the system module.
 */
#include "shell/desktop/folders.h"

#include <QStandardPaths>

#include "shell/desktop/system.h"

namespace korvalune::shell {
namespace {

// Qt returns an empty string for a location that it cannot determine, which becomes an empty path
// here.
fs::path location(QStandardPaths::StandardLocation kind) {
    return QStandardPaths::writableLocation(kind).toStdString();
}

}  // namespace

Result<Folders> find_folders() {
    const Folders folders{
        .data = location(QStandardPaths::AppDataLocation),
        .config = location(QStandardPaths::AppConfigLocation),
        .home = location(QStandardPaths::HomeLocation),
        .program_settings = system::program_settings_folder(),
        .downloads = location(QStandardPaths::DownloadLocation),
        .desktop = location(QStandardPaths::DesktopLocation),
        .documents = location(QStandardPaths::DocumentsLocation),
        .temporary = location(QStandardPaths::TempLocation),
    };
    // An empty path is not absolute, so this catches a missing data folder. The other folders may
    // be empty in the result.
    if (!folders.data.is_absolute()) return fail("Failed to get app data directory");
    return folders;
}

}  // namespace korvalune::shell
