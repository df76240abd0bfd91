/*
 * Puts the program's icon in the system tray and ties its menu and clicks to two actions: showing
 * the main window through the function it is given, and quitting through request_quit.
 */
#include "shell/tray.h"

#include "base/log.h"
#include "base/product.h"
#include "shell/application.h"
#include "shell/qt_text.h"

namespace korvalune::shell {

Tray::Tray(const std::function<void()>& show_main_window) : icon_(QIcon(":/icons/tray-icon.png")) {
    menu_.addAction("Show Korvalune", show_main_window);
    menu_.addAction("Quit", request_quit);
    icon_.setContextMenu(&menu_);
    icon_.setToolTip(to_qt(product_name));
    // A plain click arrives as Trigger. Other reasons, such as Context for the menu, must not show
    // the window.
    QObject::connect(&icon_, &QSystemTrayIcon::activated, [show_main_window](auto reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) show_main_window();
    });
    // Shown even without a tray: at login the desktop's tray may start after the program.
    icon_.show();

    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        log_warning(
            "[Tray] tray icon 'main' not found — minimize-to-tray will hide the window with no tray to restore "
            "it. Check that the desktop shows tray icons; launching Korvalune again brings the window back.");
    }
}

}  // namespace korvalune::shell
