#include "shell/shell.h"

#include "base/log.h"
#include "commands/window.h"
#include "embedded/front_end.h"
#include "shell/application.h"
#include "shell/config.h"
#include "shell/desktop/main_thread.h"
#include "shell/qt_text.h"

namespace korvalune::shell {
namespace {

// Commands mostly wait (for the network, the store or the user), so there are far more threads than cores.
constexpr int max_commands_at_once = 64;
// Threads on macOS would get 512 KiB.
constexpr uint command_stack_bytes = 8 << 20;

void open_outside(const QUrl& url) {
    if (const auto opened = open_url(url.toEncoded().toStdString()); !opened) {
        log_warning("[Window] A link was not followed: {}", opened.error());
    }
}

}  // namespace

Shell::Shell(const Folders& folders, const ServiceUrls& urls)
    : urls_(urls),
      view_(front_end(), QUrl(to_qt(urls.tiles)), open_outside),
      bridge_(*view_.page(), Json::object({{"tiles", urls.tiles}, {"site", urls.site}}),
              [this](Bridge::Call call) { dispatcher_.dispatch(std::move(call)); }),
      plugins_{bridge_, *view_.page(), KeyValueStore(folders.data / config::store_file_name)},
      autostart_(folders),
      desktop_{*this, *this, dialogs_, opener_, *this, autostart_, clock_, folders} {
    pool_.setMaxThreadCount(max_commands_at_once);
    pool_.setStackSize(command_stack_bytes);
    window_.set_content(view_);
    if (const auto state = load_window_state(folders.config)) window_.restore(*state);
}

Shell::~Shell() {
    quitting_.request_stop();
    if (starter_.joinable()) starter_.join();
    if (!services_) return;

    services_->request_stop();
    if (const auto saved = save_window_state(desktop_.folders.config, window_.state()); !saved) {
        log_warning("[Window] Could not save the window's state: {}", saved.error());
    }
    window_.hide();
    pool_.waitForDone();
    services_.reset();
}

void Shell::start(bool started_minimized) {
    // Start-up waits for the keychain, which needs the main thread's event loop to answer.
    starter_ = std::jthread([this, started_minimized] {
        auto started = Services::start(desktop_, keychain_, urls_);
        if (!started) {
            show_fatal_error_dialog(started.error());
            return post_to_main_thread([] { QCoreApplication::exit(EXIT_FAILURE); });
        }
        services_ = std::move(*started);
        post_to_main_thread([this, started_minimized] { finish_start(started_minimized); });
    });
    view_.load_front_end();
}

void Shell::finish_start(bool started_minimized) {
    AppState& app = services_->state();
    window_.on_close_request([this, &app] { pool_.start([&app] { handle_close_request(app); }); });
    tray_.emplace([this] { show_main_window(); });
    window_.fit_and_show_main_window(started_minimized);
    dispatcher_.open(app);
}

void Shell::show_main_window() {
    window_.show_main_window();
}

void Shell::deliver(std::string_view name, std::string payload_json) {
    bridge_.send_event(std::string(name), std::move(payload_json));
}

void Shell::show(const std::string& title, const std::string& body) {
    post_to_main_thread([this, title, body] {
        const bool is_in_front = window_.isVisible() && window_.isActiveWindow() && !window_.isMinimized();
        if (tray_ && !is_in_front) system::show_notification(tray_->icon(), to_qt(title), to_qt(body));
    });
}

void Shell::hide_to_tray() {
    post_to_main_thread([this] { window_.hide(); });
}

void Shell::quit() {
    request_quit();
}

void show_fatal_error_dialog(std::string_view message) {
    print_diagnostic("Korvalune cannot start:\n{}", message);
}

}  // namespace korvalune::shell
