#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QStandardPaths>
#include <QUrl>

#include "base/product.h"
#include "base/text.h"
#include "shell/config.h"
#include "shell/desktop/system.h"
#include "shell/qt_text.h"

namespace korvalune::shell::system {
namespace {

constexpr int file_manager_limit_ms = 5000;

/// A desktop entry is unescaped twice: as a text, and then as a command line.
std::string quote_for_exec(std::string_view argument) {
    std::string quoted = replace_all(argument, "\\", R"(\\\\)");
    for (const char* special : {"\"", "`", "$"}) {
        quoted = replace_all(quoted, special, std::string(R"(\\)") + special);
    }
    return '"' + replace_all(replace_all(quoted, "%", "%%"), "\n", "\\n") + '"';
}

}  // namespace

fs::path program_settings_folder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString();
}

const char* const opener_program = "xdg-open";

LoginItem login_item(const Folders& folders) {
    static constexpr char entry[] = R"([Desktop Entry]
Type=Application
Name={}
Icon={}
Exec={} {}
Terminal=false
)";
    const std::string program = quote_for_exec(QCoreApplication::applicationFilePath().toStdString());
    return {folders.config.parent_path() / "autostart" / fmt::format("{}.desktop", product_identifier),
            fmt::format(entry, product_name, product_identifier, program, config::minimized_argument)};
}

bool select_in_file_manager(const fs::path& file) {
    auto call =
        QDBusMessage::createMethodCall("org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                       "org.freedesktop.FileManager1", "ShowItems");
    const QStringList items{QUrl::fromLocalFile(path_to_qt(file)).toString(QUrl::FullyEncoded)};
    call.setArguments({items, QString()});
    const auto reply = QDBusConnection::sessionBus().call(call, QDBus::Block, file_manager_limit_ms);
    return reply.type() == QDBusMessage::ReplyMessage;
}

// Each picture of a map takes and frees buffers of many megabytes. Left to itself, the C library raises its
// bar for mapping a buffer of its own each time one is freed; later ones come from its heap and stay there,
// and the renderer keeps tens of megabytes that it no longer uses.
void tune_web_engine_memory() {
    constexpr char bar[] = "131072";
    for (const char* setting : {"MALLOC_MMAP_THRESHOLD_", "MALLOC_TRIM_THRESHOLD_"}) {
        if (!qEnvironmentVariableIsSet(setting)) qputenv(setting, bar);
    }
}

// Straight to the notification service: through the tray icon, a desktop without a tray would show nothing.
void show_notification(QSystemTrayIcon& /*tray*/, const QString& title, const QString& body) {
    constexpr uint replaces_none = 0;
    constexpr int default_duration = -1;
    auto call =
        QDBusMessage::createMethodCall("org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                                       "org.freedesktop.Notifications", "Notify");
    // The service reads the body as markup.
    call.setArguments({to_qt(product_name), replaces_none, to_qt(product_identifier), title,
                       body.toHtmlEscaped(), QStringList(), QVariantMap(), default_duration});
    QDBusConnection::sessionBus().send(call);
}

}  // namespace korvalune::shell::system
