#pragma once

#include <QMenu>
#include <QSystemTrayIcon>
#include <functional>

namespace korvalune::shell {

/// The tray icon and its menu, through which a hidden program is shown again or quit. Main thread only.
class Tray {
public:
    explicit Tray(const std::function<void()>& show_main_window);

    QSystemTrayIcon& icon() { return icon_; }

private:
    QMenu menu_;
    QSystemTrayIcon icon_;
};

}  // namespace korvalune::shell
