#pragma once

#include <QApplication>

namespace korvalune::shell {

/// The Qt application: the program's identity and icon, and the requests to quit that come from the system
/// (the application menu, logging out, SIGTERM, SIGINT). Closing a window never ends it.
class Application final : public QApplication {
public:
    /// Call prepare_web_engine first.
    Application(int& argc, char** argv);

protected:
    bool event(QEvent* event) override;
};

/// Leaves the event loop with status 0. Any thread may call it.
void request_quit();

}  // namespace korvalune::shell
