#pragma once

#include <memory>

#include "browser/devtools_connection.h"
#include "browser/guarded_proxy.h"

namespace korvalune {

/// How far a navigation must have come.
enum class LoadState { DocumentParsed, Loaded };

/// A document that could not be loaded, for which Chrome's error page stands in the frame.
struct FailedLoad {
    std::string url;  ///< As the page asked for it, so that it may hold a password.
    /// Chrome's name for the error, such as "ERR_NAME_NOT_RESOLVED"; empty when its page does not show one.
    std::string error;
    /// Why the proxy of a confined page did not connect there, when it was asked to.
    std::optional<GuardedProxy::Failure> guard;
};

/// One tab, closed on destruction. For one thread at a time; several pages may be used side by side.
/// A page may outlive its browser, and then only fails. Dialogs that it opens are dismissed.
class Page {
public:
    /// A blank page. See `BrowserManager::new_page`. With a proxy, the page has a browser context of its own
    /// whose every connection goes through it.
    static BrowserResult<Page> open(std::shared_ptr<DevToolsConnection> connection,
                                    std::shared_ptr<GuardedProxy> proxy = nullptr);

    Page(Page&&) = default;
    ~Page();

    /// Any DevTools command, answered within `DevToolsConnection::call_limit`.
    BrowserResult<Json> call(std::string_view method, Json params = Json::object());

    /// Follows redirects. An HTTP error status with a body is a page like any other. On a confined page, a
    /// navigation that its proxy's guard refused, at the first address or after a redirect, is Blocked.
    BrowserResult<> navigate(std::string_view url, LoadState until = LoadState::Loaded,
                             std::chrono::milliseconds limit = DevToolsConnection::call_limit);

    /// The value of an expression; a promise is awaited.
    BrowserResult<Json> evaluate(std::string_view expression);
    /// Calls a script that is one function expression, with one argument.
    BrowserResult<Json> apply(std::string_view function, const Json& argument);

    /// The document as it is now, as HTML.
    BrowserResult<std::string> content();
    /// The address of the document shown; none when Chrome names none.
    BrowserResult<std::optional<std::string>> url();
    /// What the page shows in place of a document that could not be loaded, however that load began: by a
    /// navigation or its redirect, or by the page itself (a form, a script, a refresh). None while it shows a
    /// document. A guard's failures are those since the latest `navigate`.
    BrowserResult<std::optional<FailedLoad>> failed_load();
    /// Scrolls the first match into view and clicks it with the mouse.
    BrowserResult<> click(std::string_view selector);

    /// Lets pages of `origin` read the position, and has them find this one.
    BrowserResult<> set_geolocation(std::string_view origin, double latitude, double longitude);
    /// From now on the page can load local files only.
    BrowserResult<> go_offline();
    BrowserResult<> emulate_print_media();

    /// The image file that "Page.captureScreenshot" makes with these parameters.
    BrowserResult<std::string> screenshot(Json params);
    /// With backgrounds, on the paper size that the page's CSS names.
    BrowserResult<std::string> print_to_pdf();

    /// The browser's, for pauses between commands.
    const std::stop_token& stop_token() const { return connection_->stop_token(); }

private:
    Page(std::shared_ptr<DevToolsConnection> connection, std::shared_ptr<GuardedProxy> proxy)
        : connection_(std::move(connection)), proxy_(std::move(proxy)) {}

    BrowserResult<> wait_for_load(const Json& navigation, LoadState until, Deadline deadline);
    /// Chrome's error, in the proxy's words where it has some.
    BrowserResult<> failed_navigation(std::string_view error);
    void abandon_navigation();
    BrowserResult<std::string> call_for_file(std::string_view method, Json params);

    std::shared_ptr<DevToolsConnection> connection_;
    std::shared_ptr<GuardedProxy> proxy_;
    Json context_id_;  ///< Null for the browser's own.
    Json target_id_;
    std::string session_;
};

}  // namespace korvalune
