#pragma once

#include <optional>

#include "base/files.h"
#include "base/record.h"

namespace korvalune::shell {

/// What is remembered of the window between runs. The geometry is that of its contents while it is not
/// maximised, in logical pixels.
struct WindowState {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool maximized = false;

    static Record<WindowState> record();
};

/// None when the file is missing or damaged.
std::optional<WindowState> load_window_state(const fs::path& config_dir);
Result<> save_window_state(const fs::path& config_dir, const WindowState& state);

}  // namespace korvalune::shell
