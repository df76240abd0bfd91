#include "shell/application.h"

#include <QIcon>
#include <QSocketNotifier>
#include <clocale>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

#include "base/product.h"
#include "shell/qt_text.h"

namespace korvalune::shell {
namespace {

// A signal handler may do next to nothing, so it only wakes the event loop through a pipe.
void quit_on_termination_signals(QObject& owner) {
    static int ends[2];
    if (::pipe(ends) != 0) return;
    for (const int end : ends) {
        ::fcntl(end, F_SETFD, FD_CLOEXEC);
    }
    auto* notifier = new QSocketNotifier(ends[0], QSocketNotifier::Read, &owner);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier] {
        notifier->setEnabled(false);
        request_quit();
    });
    for (const int signal : {SIGINT, SIGTERM}) {
        std::signal(signal, [](int) { [[maybe_unused]] const auto written = ::write(ends[1], "q", 1); });
    }
}

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    // Qt adopts the user's locale, under which C libraries would read and write "4,6" for 4.6.
    std::setlocale(LC_NUMERIC, "C");
    // Qt names the program's folders, the web engine's included, after the application name.
    setApplicationName(to_qt(product_identifier));
    setApplicationDisplayName(to_qt(product_name));
    setDesktopFileName(to_qt(product_identifier) + ".desktop");
    setQuitOnLastWindowClosed(false);
    setQuitLockEnabled(false);

    QIcon icon(":/icons/32x32.png");
    icon.addFile(":/icons/128x128.png");
    setWindowIcon(icon);

    quit_on_termination_signals(*this);
}

bool Application::event(QEvent* event) {
    // Qt would first close the window and, as the window always refuses, cancel the quit.
    if (event->type() != QEvent::Quit) return QApplication::event(event);
    exit(0);
    return true;
}

void request_quit() {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

}  // namespace korvalune::shell
