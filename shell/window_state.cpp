/*
 * Stores the window's geometry between runs as one JSON file in the config folder, with a single
 * record describing the fields for both reading and writing.
 */
#include "shell/window_state.h"

namespace korvalune::shell {
namespace {

constexpr char file_name[] = ".window-state.json";

}  // namespace

Record<WindowState> WindowState::record() {
    return {"WindowState",
            {
                field("x", &WindowState::x),
                field("y", &WindowState::y),
                field("width", &WindowState::width),
                field("height", &WindowState::height),
                field("maximized", &WindowState::maximized),
            }};
}

std::optional<WindowState> load_window_state(const fs::path& config_dir) {
    // A failed read is parsed as empty text, so a missing file and a damaged one end alike, with
    // no error reported.
    const auto state = from_json_text<WindowState>(read_file(config_dir / file_name).value_or(""));
    return state ? std::optional(*state) : std::nullopt;
}

Result<> save_window_state(const fs::path& config_dir, const WindowState& state) {
    TRY(create_folder(config_dir));
    return write_file(config_dir / file_name, to_json_text(state));
}

}  // namespace korvalune::shell
