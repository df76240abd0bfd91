#include "browser/chrome_path.h"

#include "base/child_process.h"
#include "base/text.h"

namespace korvalune {

std::optional<fs::path> find_installed_chrome() {
    for (const char* path : {"/Applications/Google Chrome.app/Contents/MacOS/Google Chrome",
                             "/Applications/Chromium.app/Contents/MacOS/Chromium"}) {
        if (std::error_code ignored; fs::exists(path, ignored)) return path;
    }
    for (const char* name : {"google-chrome", "google-chrome-stable", "chromium", "chromium-browser"}) {
        if (std::optional<fs::path> path = find_on_path(name)) return path;
    }
    return std::nullopt;
}

Result<fs::path> choose_chrome(const std::optional<std::string>& configured_path) {
    if (const std::optional<std::string> path = non_blank(configured_path)) return *path;
    if (const std::optional<fs::path> path = find_installed_chrome()) return *path;
    return fail("no Chrome or Chromium was found");
}

}  // namespace korvalune
