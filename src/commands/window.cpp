/*
 * Connects commands to the desktop's window and autostart, and to the stored close action. A
 * request to close the window reads that action in the same way as the command does, then quits,
 * hides the window or emits an event.
 */
#include "commands/window.h"

#include "db/database.h"

namespace korvalune {
namespace {

Result<bool> get_autostart(AppState& app) {
    return app.desktop.autostart.is_enabled();
}

Result<bool> set_autostart(AppState& app, bool enabled) {
    TRY(app.desktop.autostart.set_enabled(enabled));
    // Answers what the system reports after the change, not the value that was asked for.
    return get_autostart(app);
}

Result<CloseAction> get_close_action(Database& db) {
    return TRY(db.get_settings()).close_action;
}

Result<> set_close_action(Database& db, const std::string& action) {
    // Text that is no CloseAction fails in from_json, before the store is touched.
    return db.update_close_action(TRY(from_json<CloseAction>(action)));
}

Result<> quit_app(AppState& app) {
    app.desktop.window.quit();
    return {};
}

Result<> hide_to_tray(AppState& app) {
    app.desktop.window.hide_to_tray();
    return {};
}

}  // namespace

Commands window_commands() {
    return {
        command("set_autostart", set_autostart, "enabled").on_caller(),
        command("get_autostart", get_autostart).on_caller(),
        command("get_close_action", get_close_action),
        command("set_close_action", set_close_action, "action"),
        command("quit_app", quit_app).on_caller(),
        command("hide_to_tray", hide_to_tray).on_caller(),
    };
}

void handle_close_request(AppState& app) {
    // If the settings cannot be read, the user is asked, so a store error neither quits the
    // program nor hides the window.
    switch (get_close_action(app.db).value_or(CloseAction::Ask)) {
        case CloseAction::Quit:
            return app.desktop.window.quit();
        case CloseAction::Tray:
            return app.desktop.window.hide_to_tray();
        case CloseAction::Ask:
            return app.desktop.events.emit_event("close-requested", Json());
    }
}

}  // namespace korvalune
