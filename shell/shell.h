#pragma once

#include <QThreadPool>
#include <memory>
#include <optional>
#include <stop_token>
#include <thread>

#include "app/services.h"
#include "net/service_urls.h"
#include "shell/bridge/dispatcher.h"
#include "shell/desktop/autostart.h"
#include "shell/desktop/dialogs.h"
#include "shell/desktop/keychain.h"
#include "shell/desktop/opener.h"
#include "shell/page/web_view.h"
#include "shell/tray.h"
#include "shell/window.h"

namespace korvalune::shell {

/// The desktop around the core: it owns the window, the page, the tray and the core's services, and joins
/// them to each other. Create and destroy it on the main thread, outside the event loop.
class Shell final : private Events, private Notifications, private MainWindow {
public:
    Shell(const Folders& folders, const ServiceUrls& urls);
    ~Shell() override;

    /// Starts the core while the page loads, and then shows the window. When the core cannot start, leaves
    /// the event loop with status 1 instead.
    void start(bool started_minimized);

    void show_main_window();

private:
    void finish_start(bool started_minimized);

    void deliver(std::string_view name, std::string payload_json) override;
    void show(const std::string& title, const std::string& body) override;
    void hide_to_tray() override;
    void quit() override;

    ServiceUrls urls_;
    std::stop_source quitting_;
    QThreadPool pool_;

    Window window_;
    WebView view_;
    std::optional<Tray> tray_;  ///< Appears once the core runs.
    Bridge bridge_;
    Plugins plugins_;
    Dispatcher dispatcher_{plugins_, pool_};

    FileDialogs dialogs_{window_, quitting_.get_token()};
    KeyringSecretStore keychain_{quitting_.get_token()};
    SystemOpener opener_;
    LoginItemAutostart autostart_;
    SystemClock clock_;
    Desktop desktop_;

    std::unique_ptr<Services> services_;  ///< Null until the core runs.
    std::jthread starter_;
};

/// Writes to standard error why the program cannot start. It shows no window.
void show_fatal_error_dialog(std::string_view message);

}  // namespace korvalune::shell
