#pragma once

#include <QThreadPool>
#include <vector>

#include "commands/app_state.h"
#include "shell/bridge/plugins.h"

namespace korvalune::shell {

/// Takes each call of the page to its command, on the thread where that command runs. Main thread only.
class Dispatcher {
public:
    Dispatcher(Plugins& plugins, QThreadPool& pool) : plugins_(plugins), pool_(pool) {}

    /// The application's commands are held back until `open` is called; the page loads during start-up.
    void dispatch(Bridge::Call call);
    void open(AppState& app);

private:
    Plugins& plugins_;
    QThreadPool& pool_;
    AppState* app_ = nullptr;
    std::vector<Bridge::Call> held_back_;
};

}  // namespace korvalune::shell
