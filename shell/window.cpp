/*
 * Gives the program's top-level widget its size, place and visibility. The remembered geometry
 * enters through restore(), is corrected for the screen by fit_and_show_main_window(), and is read
 * back through state(). Closing is turned into a call of the stored handler.
 */
#include "shell/window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "base/product.h"
#include "shell/config.h"
#include "shell/qt_text.h"

namespace korvalune::shell {

Window::Window() {
    setWindowTitle(to_qt(product_name));
    setMinimumSize(config::minimum_window_size);
    resize(config::window_size);
}

void Window::set_content(QWidget& content) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(&content);
    content.setFocus();
}

void Window::restore(const WindowState& state) {
    const QRect remembered(state.x, state.y, state.width, state.height);
    // Any overlap is enough: at x = 1900, a window 800 wide still counts on a screen 1920 wide.
    const bool is_on_a_screen = std::ranges::any_of(QGuiApplication::screens(), [&](QScreen* screen) {
        return screen->geometry().intersects(remembered);
    });
    if (is_on_a_screen) {
        setGeometry(remembered);
    } else {
        resize(remembered.size());
    }
    if (state.maximized) setWindowState(Qt::WindowMaximized);
}

WindowState Window::state() const {
    // While maximised, this is the rectangle to return to, not the one filling the screen.
    const QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
    return {normal.x(), normal.y(), normal.width(), normal.height(), isMaximized()};
}

void Window::fit_and_show_main_window(bool started_minimized) {
    const QScreen* monitor = QGuiApplication::screenAt(frameGeometry().center());
    if (!monitor) monitor = screen();
    // expandedTo() takes the larger of each side, so the sizes differ when either side is too
    // long: 1400 x 900 on 1366 x 1024 gives 1400 x 1024.
    if (monitor && frameSize().expandedTo(monitor->size()) != monitor->size()) {
        setWindowState(Qt::WindowMaximized);
    }
    if (!started_minimized) return show_main_window();

    // In a window that is simply never shown, the web view keeps a size of 640 x 480, and the engine's
    // compositor wakes sixty times a second to see whether its first frame has been taken.
    setAttribute(Qt::WA_DontShowOnScreen);
    setVisible(true);
}

void Window::show_main_window() {
    if (testAttribute(Qt::WA_DontShowOnScreen)) {
        // Qt already counts the window as visible, so without hiding it first the setVisible(true)
        // below would change nothing.
        hide();
        setAttribute(Qt::WA_DontShowOnScreen, false);
    }
    // Clears just this one flag, so a maximised window comes back maximised.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    setVisible(true);
    raise();
    activateWindow();
}

void Window::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (close_request_handler_) close_request_handler_();
}

}  // namespace korvalune::shell
