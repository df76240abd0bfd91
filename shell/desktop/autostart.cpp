/*
 * Treats the login item file itself as the setting: launch at login is on while the file exists.
 */
#include "shell/desktop/autostart.h"

namespace korvalune::shell {

Result<bool> LoginItemAutostart::is_enabled() {
    std::error_code error;
    const bool exists = fs::exists(item_.path, error);
    if (error) return fail("Couldn't check launch at login: {}", error.message());
    return exists;
}

Result<> LoginItemAutostart::set_enabled(bool enabled) {
    if (enabled) {
        Result<> written = create_folder(item_.path.parent_path());
        if (written) written = write_file(item_.path, item_.contents);
        return explain(written, "Couldn't turn on launch at login: {}");
    }
    std::error_code error;
    // Removing a file that is not there is no error, so turning the setting off twice succeeds.
    fs::remove(item_.path, error);
    if (error) return fail("Couldn't turn off launch at login: {}", error.message());
    return {};
}

}  // namespace korvalune::shell
