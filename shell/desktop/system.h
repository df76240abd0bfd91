#pragma once

#include <QString>
#include <string>

#include "platform/desktop.h"

class QSystemTrayIcon;

/// All that differs between the systems: system_linux.cpp and system_macos.cpp each define these.
namespace korvalune::shell::system {

/// A file whose presence makes the system start the program at login, with "--minimized".
struct LoginItem {
    fs::path path;
    std::string contents;
};

LoginItem login_item(const Folders& folders);

/// Where desktop programs keep their settings: "~/.config" (or "$XDG_CONFIG_HOME"), "~/Library/Application
/// Support".
fs::path program_settings_folder();

/// The program that opens an address or a folder with the user's default application.
extern const char* const opener_program;

/// Asks the file manager to show the file selected. False when there is none to ask. For any thread.
bool select_in_file_manager(const fs::path& file);

/// Chooses how the web engine's processes, which start after this call, give freed memory back to the system.
void tune_web_engine_memory();

/// Main thread only. It does not wait, and a failure goes unnoticed.
void show_notification(QSystemTrayIcon& tray, const QString& title, const QString& body);

}  // namespace korvalune::shell::system
