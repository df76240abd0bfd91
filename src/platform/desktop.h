#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/events.h"
#include "platform/folders.h"

/// What the core asks of the desktop. The shell implements it; every call may come from any thread.
namespace korvalune {

class Notifications {
public:
    virtual ~Notifications() = default;

    /// Shows nothing while the window is in front, where the page tells the user itself.
    virtual void show(const std::string& title, const std::string& body) = 0;
};

/// Each call waits for the user and answers none on cancel, so never call from the main thread.
/// Fails when the dialog goes away without an answer, as it does on quitting.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    virtual Result<std::optional<fs::path>> pick_file(const std::string& filter_name,
                                                      const std::vector<std::string>& extensions) = 0;
    virtual Result<std::optional<fs::path>> pick_folder() = 0;
};

/// Neither call waits for the file manager.
class Opener {
public:
    virtual ~Opener() = default;

    virtual Result<> open_folder(const fs::path& folder) = 0;
    /// Shows the folder of a file, with the file selected.
    virtual Result<> reveal(const fs::path& file) = 0;
};

class MainWindow {
public:
    virtual ~MainWindow() = default;

    virtual void hide_to_tray() = 0;
    /// Asks the program to end with status 0, and returns.
    virtual void quit() = 0;
};

/// Launch at login, with "--minimized".
class Autostart {
public:
    virtual ~Autostart() = default;

    virtual Result<bool> is_enabled() = 0;
    virtual Result<> set_enabled(bool enabled) = 0;
};

/// All of the above, for start-up and the commands; other code asks for just the piece that it needs.
struct Desktop {
    Events& events;
    Notifications& notifications;
    Dialogs& dialogs;
    Opener& opener;
    MainWindow& window;
    Autostart& autostart;
    Clock& clock;
    Folders folders;
};

}  // namespace korvalune
