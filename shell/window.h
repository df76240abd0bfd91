#pragma once

#include <QWidget>
#include <functional>

#include "shell/window_state.h"

namespace korvalune::shell {

/// The one window. It is created hidden and lives for the whole run: it is hidden and shown, never closed.
/// Main thread only.
class Window final : public QWidget {
public:
    Window();

    /// Fills the window with the widget, which the caller keeps owning and destroys before the window.
    void set_content(QWidget& content);

    /// Called in place of closing, when the user asks for that.
    void on_close_request(std::function<void()> handler) { close_request_handler_ = std::move(handler); }

    /// A remembered position that no screen shows any longer is left to the system.
    void restore(const WindowState& state);
    WindowState state() const;

    /// For start-up: maximises a window that is larger than its screen, then shows it. Started minimised,
    /// it is laid out and drawn off the screen instead: Qt calls it visible, but nobody sees it.
    void fit_and_show_main_window(bool started_minimized);
    void show_main_window();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::function<void()> close_request_handler_;
};

}  // namespace korvalune::shell
