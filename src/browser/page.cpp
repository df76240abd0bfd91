/*
 * Drives one browser tab by DevTools commands. Opening it creates the window, in a browser context
 * of its own when there is a proxy, and attaches a session; later commands for the tab go through
 * that session, while those for the browser as a whole use an empty one. Clicking and reading the
 * content build on evaluate, which runs a script in the page. Navigation watches lifecycle events
 * to learn when a document has loaded, and on failure asks the proxy for the reason behind
 * Chrome's error.
 */
#include "browser/page.h"

#include "base/base64.h"
#include "base/text.h"
#include "embedded/browser_scripts.h"
#include "net/url.h"

namespace korvalune {
namespace {

using Kind = BrowserError::Kind;

// The result converts to the BrowserResult of the calling function, whatever value that one
// carries.
auto refusal(std::string_view message) {
    return fail_with(BrowserError{Kind::Refused, std::string(message)});
}

}  // namespace

BrowserResult<Page> Page::open(std::shared_ptr<DevToolsConnection> connection,
                               std::shared_ptr<GuardedProxy> proxy) {
    // Made before the first command, so that its destructor cleans up when a TRY below returns
    // early. For that, each id is stored as soon as it is known.
    Page page(std::move(connection), std::move(proxy));
    DevToolsConnection& browser = *page.connection_;
    // A tab behind another is not painted and gets no position, so each has a window.
    Json target = Json::object({{"url", "about:blank"}, {"newWindow", true}});
    if (page.proxy_) {
        // Chrome bypasses a proxy for loopback unless told otherwise.
        const Json context = TRY(browser.call(
            "", "Target.createBrowserContext",
            Json::object({{"proxyServer", page.proxy_->address()}, {"proxyBypassList", "<-loopback>"}})));
        page.context_id_ = context["browserContextId"];
        TRY(browser.call("", "Browser.setDownloadBehavior",
                         Json::object({{"behavior", "deny"}, {"browserContextId", page.context_id_}})));
        target.set("browserContextId", page.context_id_);
    }
    page.target_id_ = TRY(browser.call("", "Target.createTarget", target))["targetId"];
    // With flatten, the session's messages travel over this same connection, marked with the
    // session's id.
    const Json attached = TRY(browser.call("", "Target.attachToTarget",
                                           Json::object({{"targetId", page.target_id_}, {"flatten", true}})));
    page.session_ = attached["sessionId"].as_text().value_or("");
    TRY(page.call("Inspector.enable"));
    TRY(page.call("Page.enable"));
    // wait_for_load depends on these events; without them it would wait until its deadline.
    TRY(page.call("Page.setLifecycleEventsEnabled", Json::object({{"enabled", true}})));
    // Lets the page behave as if focused, even while another window has the focus.
    TRY(page.call("Emulation.setFocusEmulationEnabled", Json::object({{"enabled", true}})));
    return page;
}

Page::~Page() {
    // A page that has been moved from has no connection left and nothing to close.
    if (!connection_) return;
    // The ids are null if open failed before getting them, or if there is no context of the page's
    // own. The tab is closed before the context that holds it.
    if (!target_id_.is_null()) {
        connection_->post("", "Target.closeTarget", Json::object({{"targetId", target_id_}}));
        connection_->forget(session_);
    }
    if (!context_id_.is_null()) {
        connection_->post("", "Target.disposeBrowserContext",
                          Json::object({{"browserContextId", context_id_}}));
    }
}

BrowserResult<Json> Page::call(std::string_view method, Json params) {
    return connection_->call(session_, method, std::move(params));
}

BrowserResult<> Page::navigate(std::string_view url, LoadState until, std::chrono::milliseconds limit) {
    // One deadline for the command and the wait for its events together.
    const Deadline deadline = deadline_in(limit);
    // Otherwise a failure from an earlier navigation could be given as the reason for this one.
    if (proxy_) proxy_->forget_failures();
    // Must come before the command: events of the new document can arrive ahead of the command's
    // answer and would be missed.
    connection_->watch(session_, "Page.lifecycleEvent");
    const auto navigation =
        connection_->call(session_, "Page.navigate", Json::object({{"url", url}}), deadline);
    BrowserResult<> loaded =
        navigation ? wait_for_load(*navigation, until, deadline) : fail_with(navigation.error());
    // Frees the page for later commands; the caller still gets the timeout as its error.
    if (!loaded && loaded.error().kind == Kind::TimedOut) abandon_navigation();
    return loaded;
}

/// While a navigation is pending, Chrome holds back every command for the page. A stop that comes while the
/// page is between two documents is lost, so it is repeated until the page answers.
void Page::abandon_navigation() {
    // Twenty attempts of at most 250 ms each, so about 5 seconds at worst. The trivial expression
    // is a probe: an answer shows that commands are no longer held back. Kind::Gone ends the loop
    // too, since repeating would not help.
    for (int attempt = 0; attempt < 20; ++attempt) {
        connection_->post(session_, "Page.stopLoading", Json::object());
        const auto answer =
            connection_->call(session_, "Runtime.evaluate", Json::object({{"expression", "0"}}),
                              deadline_in(std::chrono::milliseconds(250)));
        if (answer || answer.error().kind == Kind::Gone) return;
    }
}

BrowserResult<> Page::wait_for_load(const Json& navigation, LoadState until, Deadline deadline) {
    if (const auto error = navigation["errorText"].as_text()) return failed_navigation(*error);
    if (navigation["loaderId"].is_null()) return {};  // Only the fragment changed.

    // Earlier events are the old document's. Later ones count whatever their loader: a script may have
    // gone on to another document before ours had loaded.
    const Json wanted(until == LoadState::Loaded ? "load" : "DOMContentLoaded");
    // Ends by the wanted event or by an error from next_event, such as at the deadline. If the old
    // document's "load" comes first, it is passed over; the first event with our loader sets
    // has_begun, and the next "load" in this frame ends the wait.
    for (bool has_begun = false;;) {
        const Json event = TRY(connection_->next_event(session_, deadline));
        // Frames inside the page send such events too, and their loading does not count.
        if (event["frameId"] != navigation["frameId"]) continue;
        has_begun = has_begun || event["loaderId"] == navigation["loaderId"];
        if (has_begun && event["name"] == wanted) return {};
    }
}

BrowserResult<> Page::failed_navigation(std::string_view error) {
    if (!proxy_) return refusal(error);
    // If the details cannot be had, that error is dropped and Chrome's own is reported.
    const std::optional<FailedLoad> failed = failed_load().value_or(std::nullopt);
    if (!failed || !failed->guard) return refusal(error);
    if (failed->guard->is_refusal) {
        // Names the address that was refused, which after a redirect is not the one the caller
        // gave. It may hold a password, which must not get into the message.
        return fail_with(BrowserError{
            Kind::Blocked, fmt::format("{}: {}", without_password(failed->url), failed->guard->reason)});
    }
    return refusal(fmt::format("{} ({})", error, failed->guard->reason));
}

BrowserResult<std::optional<FailedLoad>> Page::failed_load() {
    // The error page stands in the frame, which remembers the address that failed, redirect or not.
    const Json tree = TRY(call("Page.getFrameTree"));
    // Absent while a real document is shown, which is the normal case and no error.
    std::optional<std::string> address = non_blank(tree["frameTree"]["frame"]["unreachableUrl"].as_text());
    if (!address) return std::nullopt;
    // A script that fails here leaves the name of the error empty, and the address and the proxy's
    // reason are still returned.
    const Json error = evaluate(browser_scripts().at("error_code.js")).value_or(Json());
    // Looked up before the address is moved into the result.
    std::optional<GuardedProxy::Failure> guard = proxy_ ? proxy_->failure_for(*address) : std::nullopt;
    return FailedLoad{std::move(*address), std::string(error.as_text().value_or("")), std::move(guard)};
}

BrowserResult<Json> Page::evaluate(std::string_view expression) {
    const Json reply = TRY(
        call("Runtime.evaluate",
             Json::object({{"expression", expression}, {"returnByValue", true}, {"awaitPromise", true}})));
    // Also present when an awaited promise is rejected. A thrown Error has a description; a thrown
    // plain string has none, so the details are given whole.
    if (const Json* details = reply.find("exceptionDetails")) {
        const auto description = (*details)["exception"]["description"].as_text();
        return fail_with(
            BrowserError{Kind::ScriptThrew, description ? std::string(*description) : details->dump()});
    }
    const Json& result = reply["result"];
    // A result that JSON cannot carry has no value: undefined ends as "type=undefined,
    // description=none", and NaN is named by its description.
    if (const Json* value = result.find("value")) return *value;
    return fail_with(BrowserError{
        Kind::NoValue, fmt::format("type={}, description={}", result["type"].as_text().value_or("none"),
                                   result["description"].as_text().value_or("none"))});
}

// Builds a call by wrapping the function in parentheses: "x => x + 1;" with 2 becomes "(x => x +
// 1", a line break, then ")(2)". A semicolon inside the parentheses would be a syntax error, and
// the line break keeps a closing line comment from swallowing the parenthesis. The argument goes
// in as JSON, which is also a valid script literal.
BrowserResult<Json> Page::apply(std::string_view function, const Json& argument) {
    function = trim_end(function);
    if (function.ends_with(';')) function.remove_suffix(1);
    return evaluate(fmt::format("({}\n)({})", function, argument.dump()));
}

BrowserResult<std::string> Page::content() {
    const Json html = TRY(evaluate(browser_scripts().at("content.js")));
    return std::string(html.as_text().value_or(""));
}

BrowserResult<std::optional<std::string>> Page::url() {
    const Json tree = TRY(call("Page.getFrameTree"));
    return non_blank(tree["frameTree"]["frame"]["url"].as_text());
}

BrowserResult<> Page::click(std::string_view selector) {
    // The selector is passed as an argument, not pasted into the script, so quotes in it do no
    // harm.
    const Json middle = TRY(apply(browser_scripts().at("reveal.js"), selector));
    if (middle.is_null()) return refusal(fmt::format("no visible element matches {}", selector));
    // The pointer moves there first, so that the page sees it arrive before the press; press and
    // release at the same point make the click.
    for (const auto& [type, button] : {std::pair("mouseMoved", "none"), std::pair("mousePressed", "left"),
                                       std::pair("mouseReleased", "left")}) {
        TRY(call("Input.dispatchMouseEvent", Json::object({{"type", type},
                                                           {"x", middle["x"]},
                                                           {"y", middle["y"]},
                                                           {"button", button},
                                                           {"clickCount", 1}})));
    }
    return {};
}

BrowserResult<> Page::set_geolocation(std::string_view origin, double latitude, double longitude) {
    // The permission belongs to the browser and goes without a session; the position below is set
    // for this page's session.
    TRY(connection_->call(
        "", "Browser.grantPermissions",
        Json::object({{"origin", origin}, {"permissions", Json::array({Json("geolocation")})}})));
    TRY(call("Emulation.setGeolocationOverride",
             Json::object({{"latitude", latitude}, {"longitude", longitude}, {"accuracy", 10}})));
    return {};
}

BrowserResult<> Page::go_offline() {
    TRY(call("Network.enable"));
    // A throughput of -1 means no throttling, so being offline is the only change.
    TRY(call("Network.emulateNetworkConditions",
             Json::object(
                 {{"offline", true}, {"latency", 0}, {"downloadThroughput", -1}, {"uploadThroughput", -1}})));
    return {};
}

BrowserResult<> Page::emulate_print_media() {
    TRY(call("Emulation.setEmulatedMedia", Json::object({{"media", "print"}})));
    return {};
}

BrowserResult<std::string> Page::screenshot(Json params) {
    return call_for_file("Page.captureScreenshot", std::move(params));
}

BrowserResult<std::string> Page::print_to_pdf() {
    return call_for_file("Page.printToPDF",
                         Json::object({{"printBackground", true}, {"preferCSSPageSize", true}}));
}

BrowserResult<std::string> Page::call_for_file(std::string_view method, Json params) {
    const Json reply = TRY(call(method, std::move(params)));
    // Missing data is treated as an empty string, so this one check covers an absent, a malformed
    // and an empty file.
    Result<std::string> bytes = decode_base64(reply["data"].as_text().value_or(""));
    if (!bytes || bytes->empty()) return refusal("Chrome sent no readable file");
    return std::move(*bytes);
}

}  // namespace korvalune
