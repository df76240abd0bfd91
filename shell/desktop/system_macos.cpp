#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QSystemTrayIcon>

#include "base/product.h"
#include "shell/config.h"
#include "shell/desktop/system.h"
#include "shell/qt_text.h"

namespace korvalune::shell::system {

fs::path program_settings_folder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString();
}

const char* const opener_program = "/usr/bin/open";

LoginItem login_item(const Folders& folders) {
    static constexpr char launch_agent[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>Label</key><string>{}</string>
    <key>ProgramArguments</key><array><string>{}</string><string>{}</string></array>
    <key>RunAtLoad</key><true/>
</dict>
</plist>
)";
    const std::string program = QCoreApplication::applicationFilePath().toHtmlEscaped().toStdString();
    return {folders.home / "Library/LaunchAgents" / fmt::format("{}.plist", product_identifier),
            fmt::format(launch_agent, product_identifier, program, config::minimized_argument)};
}

bool select_in_file_manager(const fs::path& file) {
    return QProcess::startDetached(opener_program, {"-R", path_to_qt(file)});
}

// The system's allocator maps each large buffer by itself and gives it back when it is freed.
void tune_web_engine_memory() {}

void show_notification(QSystemTrayIcon& tray, const QString& title, const QString& body) {
    tray.showMessage(title, body, QSystemTrayIcon::NoIcon);
}

}  // namespace korvalune::shell::system
