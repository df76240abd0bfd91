#pragma once

#include "commands/command.h"

namespace korvalune {

/// Launch at login, the close action, hiding and quitting.
Commands window_commands();

/// Does what the close action says when the user closes the window: quits, hides it, or lets the page ask.
/// It reads the store, so it is not for the main thread.
void handle_close_request(AppState& app);

}  // namespace korvalune
