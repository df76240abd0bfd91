/*
 * Filters and fills the recorded events, and builds the folder set that a fake desktop hands out.
 */
#include "support/fake_desktop.h"

#include "support/results.h"

namespace korvalune::test {

std::vector<Json> RecordingEvents::payloads(std::string_view name) const {
    std::vector<Json> matching;
    // The loop walks the copy that all() returns, so moving payloads out of it leaves the
    // recording whole for later calls.
    for (auto& [event, payload] : all()) {
        if (event == name) matching.push_back(std::move(payload));
    }
    return matching;
}

void RecordingEvents::deliver(std::string_view name, std::string payload_json) {
    events_.add({std::string(name), json(payload_json)});
}

Folders test_folders() {
    const Folders folders{
        .data = home() / "data",
        .config = home() / "config",
        .home = home(),
        .program_settings = home() / ".config",
        .downloads = home() / "Downloads",
        .desktop = home() / "Desktop",
        .documents = home() / "Documents",
        .temporary = temporary(),
    };
    // The data and config folders are named above but not created here.
    for (const fs::path& folder : {folders.downloads, folders.desktop, folders.documents}) {
        fs::create_directories(folder);
    }
    return folders;
}

}  // namespace korvalune::test
