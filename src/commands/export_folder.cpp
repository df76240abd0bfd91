/*
 * Lets the page see, choose, open and look into the export folder. The folder is worked out from
 * the settings at each call through current_export_root, which the export commands share, so a
 * changed setting takes effect at the next call.
 */
#include "commands/export_folder.h"

#include "db/database.h"
#include "exports/path_gate.h"

namespace korvalune {
namespace {

struct ExportFolderInfo {
    std::string path;
    bool is_default = true;
    std::string default_path;

    static Record<ExportFolderInfo> record();
};

Record<ExportFolderInfo> ExportFolderInfo::record() {
    return {"ExportFolderInfo",
            {
                field("path", &ExportFolderInfo::path),
                field("is_default", &ExportFolderInfo::is_default),
                field("default_path", &ExportFolderInfo::default_path),
            }};
}

Result<ExportFolderInfo> get_export_folder(AppState& app) {
    const ExportRoot root = TRY(current_export_root(app));
    // The default is fetched as well, so the page can name it even while another folder is set.
    const fs::path default_root = TRY(default_export_root(app.desktop.folders));
    return ExportFolderInfo{root.path, root.is_default, default_root};
}

Result<std::optional<std::string>> pick_export_folder(AppState& app) {
    const auto folder =
        TRY(explain(app.desktop.dialogs.pick_folder(), "Folder picker closed unexpectedly: {}"));
    // No folder means that nothing was chosen, which is not an error. A chosen one is just
    // returned; this command does not save it.
    if (!folder) return std::nullopt;
    return folder->string();
}

Result<> open_export_folder(AppState& app) {
    const ExportRoot root = TRY(current_export_root(app));
    // The folder may not exist before the first export, and it must be there for the system to
    // open it.
    TRY(create_export_folder(root.path));
    return explain(app.desktop.opener.open_folder(root.path), "Couldn't open the folder: {}");
}

Result<> reveal_export(AppState& app, const std::string& path) {
    const ExportRoot root = TRY(current_export_root(app));
    // The test and the reveal both use the resolved path. A path that cannot be resolved gets the
    // same message as one outside the folder.
    const Result<fs::path> file = resolve_path(path);
    if (!file || !is_inside(root.path, *file))
        return fail("That file is not in your Korvalune export folder");
    return explain(app.desktop.opener.reveal(*file), "Couldn't open the folder: {}");
}

}  // namespace

Commands export_folder_commands() {
    return {
        command("get_export_folder", get_export_folder),
        command("pick_export_folder", pick_export_folder),
        command("open_export_folder", open_export_folder),
        command("reveal_export", reveal_export, "path"),
    };
}

Result<ExportRoot> current_export_root(AppState& app) {
    return export_root(app.desktop.folders, TRY(app.db.get_settings()));
}

}  // namespace korvalune
