#pragma once

#include "browser/page.h"
#include "browser/profile.h"

namespace korvalune {

/// One headless Chrome with a profile folder of its own. Destruction kills it, with every process that it
/// started, and removes the folder. Chrome also exits by itself when this program dies.
class BrowserManager {
public:
    /// One attempt. Setting `stop` ends every wait of this browser and of its pages, now and later.
    static Result<BrowserManager> launch(const BrowserRole& role,
                                         const std::optional<std::string>& chrome_path,
                                         const std::stop_token& stop);

    /// A blank page that presents itself as an English desktop Chrome. For any thread.
    BrowserResult<Page> new_page();
    /// The same in a browser context of its own, whose only way out is a `GuardedProxy` of that reach: for a
    /// page that shows a stranger's site, or one of our own documents that must load nothing.
    BrowserResult<Page> new_confined_page(GuardedProxy::Reach reach);

    /// Gives Chrome a moment to close in order; destruction sees to the rest.
    void shutdown(std::string_view label);

    /// No wait of this browser or of its pages goes past this.
    void set_final_deadline(Deadline deadline) { connection_->set_final_deadline(deadline); }

    /// Also a place for files that must not outlive the browser.
    const fs::path& profile_folder() const { return profile_.path(); }
    int process_id() const { return process_.id(); }

private:
    BrowserManager(Profile profile, ChildProcess process, std::shared_ptr<DevToolsConnection> connection);

    BrowserResult<> greet();
    BrowserResult<Page> present(BrowserResult<Page> opened) const;

    /// The process must end before its folder goes.
    Profile profile_;
    ChildProcess process_;
    std::shared_ptr<DevToolsConnection> connection_;
    std::string user_agent_;
};

/// The browser of a scan or a report job: cleans up after earlier runs, then launches, twice if need be.
Result<BrowserManager> launch_browser(const std::optional<std::string>& chrome_path,
                                      const std::stop_token& stop);

}  // namespace korvalune
