#include "shell/desktop/opener.h"

#include <QProcess>
#include <algorithm>
#include <array>

#include "shell/desktop/system.h"
#include "shell/qt_text.h"

namespace korvalune::shell {
namespace {

constexpr std::array<std::string_view, 4> openable_prefixes{"mailto:", "tel:", "http://", "https://"};

/// The target is an address or an absolute path, so it cannot be taken for an option.
Result<> open_with_default_application(std::string_view target) {
    if (QProcess::startDetached(system::opener_program, {to_qt(target)})) return {};
    return fail("{} could not be started", system::opener_program);
}

}  // namespace

Result<> open_url(const std::string& url) {
    if (std::ranges::none_of(openable_prefixes, [&](auto prefix) { return url.starts_with(prefix); })) {
        return fail("Not allowed to open url {}", url);
    }
    return open_with_default_application(url);
}

Result<> SystemOpener::open_folder(const fs::path& folder) {
    return open_with_default_application(fs::absolute(folder).native());
}

Result<> SystemOpener::reveal(const fs::path& file) {
    if (system::select_in_file_manager(fs::absolute(file))) return {};
    return open_folder(file.parent_path());
}

}  // namespace korvalune::shell
