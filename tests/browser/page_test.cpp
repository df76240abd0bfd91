/*
 * Drives one real page against a local server and checks what its calls return when things go
 * well, when a script or a navigation fails, and when the browser dies or is told to stop. The
 * fixture hands the browser a stop token whose source the server can trigger, so a page's own
 * request can end the call that made it. Failures are told apart by their BrowserError kind.
 */
#include <csignal>

#include "browser/browser_manager.h"
#include "support/http_stand_in.h"
#include "support/paths.h"
#include "support/results.h"

namespace korvalune::test {
namespace {

using namespace std::chrono_literals;
using Kind = BrowserError::Kind;

// The stop source is declared first, as the server's handler and the browser both depend on it.
class PageTest : public testing::Test {
protected:
    StandInReply answer(const StandInRequest& request) {
        if (request.target == "/silent") return {.delivery = StandInReply::Delivery::Silence};
        if (request.target == "/moved") return StandInReply::html("<script>location.replace('/')</script>");
        if (request.target == "/quit") stop.request_stop();
        // The alert would hold up the page if nobody closed it, and the tall div pushes the button
        // out of view. The button writes event.isTrusted into the title, which is true for real
        // input but false for an event dispatched by a script.
        return StandInReply::html(R"(<!DOCTYPE html><script>alert(1)</script><div style="height: 300vh"></div>
            <button onclick="document.title = event.isTrusted">Go</button>)");
    }

    std::stop_source stop;
    HttpStandIn site{[this](const StandInRequest& request) { return answer(request); }};
    BrowserManager browser = must(launch_browser({}, stop.get_token()));
    Page page = must(browser.new_page());
};

TEST_F(PageTest, LoadsReadsAndClicksPastRedirectsAndDialogs) {
    must(page.navigate(site.url("/moved")));
    // The first document replaces its own location, so the address read here is that of the
    // second.
    EXPECT_EQ(must(page.url()), site.url("/"));
    EXPECT_THAT(must(page.content()), testing::StartsWith("<!DOCTYPE html><html>"));
    must(page.click("button"));
    EXPECT_EQ(must(page.evaluate("document.title")), Json("true"));
    EXPECT_FALSE(page.click("nav"));
    EXPECT_THAT(site.requests()[0].header("User-Agent"), testing::HasSubstr(" Chrome/"));
    EXPECT_THAT(site.requests()[0].header("Accept-Language"), testing::StartsWith("en-US"));
}

TEST_F(PageTest, SurvivesWhateverAScriptAnswers) {
    // The script's string holds two lone surrogates, each of which becomes U+FFFD. Between them
    // stand a whole emoji and an escaped backslash followed by ud83d, plain text that must not be
    // taken for a surrogate.
    EXPECT_EQ(must(page.evaluate(R"('\ud83d😀\\ud83d\ude00')")), Json("\uFFFD😀\\ud83d\uFFFD"));
    EXPECT_EQ(must(page.apply("(text) => text.length;\n", std::string(2'000'000, 'x'))), Json(2'000'000));
    // The reduce wraps an array 150 levels deep, which is refused as an error and does not break
    // the connection.
    EXPECT_EQ(page.evaluate("Array(150).fill().reduce((inner) => [inner], [])").error().kind, Kind::Refused);
    EXPECT_EQ(page.evaluate("Promise.reject(new Error('no'))").error().kind, Kind::ScriptThrew);
    EXPECT_EQ(page.evaluate("undefined").error().kind, Kind::NoValue);
}

TEST_F(PageTest, AFailedNavigationLeavesThePageUsable) {
    EXPECT_EQ(page.navigate("http://127.0.0.1:2000/").error().message, "net::ERR_CONNECTION_REFUSED");
    // The server never answers this target, so the limit of 1 ms is certain to pass.
    EXPECT_EQ(page.navigate(site.url("/silent"), LoadState::Loaded, 1ms).error().kind, Kind::TimedOut);
    EXPECT_EQ(must(page.evaluate("1 + 1")), Json(2));
    EXPECT_TRUE(page.navigate(site.url("/")));
}

TEST_F(PageTest, OfflineItLoadsOnlyFilesAndPrintsThem) {
    const fs::path file = browser.profile_folder() / "sheet.html";
    must(write_file(file, fmt::format("<p>Sheet</p><img src='{}'>", site.url("/image"))));
    must(page.go_offline());
    must(page.navigate("file://" + file.string()));
    EXPECT_THAT(must(page.print_to_pdf()), testing::StartsWith("%PDF"));
    // The sheet asks for an image from the site, so an empty list proves that the page stayed
    // offline even while printing.
    EXPECT_THAT(site.requests(), testing::IsEmpty());
}

TEST_F(PageTest, ADeathFailsTheWaitingCall) {
    // Page.crash ends the page's renderer but not the browser, which opens another page right
    // after.
    EXPECT_EQ(page.call("Page.crash").error().kind, Kind::Gone);

    Page other = must(browser.new_page());
    const std::jthread killer([&] {
        // Waits until the request has arrived, so the kill strikes while navigate is waiting. With
        // a limit of an hour, only the death can end that call in time.
        eventually([&] { return !site.requests().empty(); });
        ::kill(browser.process_id(), SIGKILL);
    });
    EXPECT_EQ(other.navigate(site.url("/silent"), LoadState::Loaded, 1h).error().kind, Kind::Gone);
}

TEST_F(PageTest, AStopEndsTheWaitingCall) {
    // Loaded first so that the relative '/quit' has a server to go to.
    must(page.navigate(site.url("/")));
    // The promise never settles. The server requests the stop when '/quit' arrives, and that alone
    // ends the call.
    EXPECT_EQ(page.evaluate("new Promise(() => fetch('/quit'))").error().kind, Kind::Stopped);
}

}  // namespace
}  // namespace korvalune::test
