/*
 * Loads a page in Chrome under the limits of a slow phone, reads its speed figures and takes a
 * phone and a desktop picture. collect_performance throttles the Page it is given, lets measure do
 * the work, and then lifts the throttling whether or not the measurement succeeded. The order
 * inside measure matters: load, settle, turn away error and challenge pages, read the figures,
 * take the phone picture, and take the desktop one last because it drops the phone's screen size.
 * Browser failures are passed outward as a CollectorError.
 */
#include "reports/collectors/performance.h"

#include "embedded/collector_scripts.h"
#include "net/url.h"
#include "reports/collectors/browser_step.h"
#include "reports/collectors/performance/readings.h"

namespace korvalune {
namespace {

using namespace std::chrono_literals;

// The emulated screen and the clip of the mobile picture share these two sizes, so the picture
// covers exactly that screen.
constexpr int mobile_width = 412;
constexpr int mobile_height = 915;
constexpr double max_desktop_width = 1280;
// Lets paints, layout shifts and requests that follow the load event happen before they are
// measured.
constexpr auto settle_after_navigation = 5s;
constexpr auto wait_for_late_text = 2s;

// Repeats in words the numbers that apply_mobile_throttling sets, so change both together.
constexpr const char* measured_source =
    "measured locally in Chrome (mobile viewport, 4x CPU + 150 ms latency + 200 kB/s download throttling)";

struct Command {
    std::string_view step;  ///< Its name in an error.
    std::string_view method;
    Json params = Json::object();
};

// Sends the commands in order and stops at the first that fails; those after it are not sent.
Collected<> send_each(Page& page, std::initializer_list<Command> commands) {
    for (const Command& command : commands) {
        TRY(browser_step(command.step, page.call(command.method, command.params)));
    }
    return {};
}

Collected<> apply_mobile_throttling(Page& page) {
    const Json screen = Json::object(
        {{"width", mobile_width}, {"height", mobile_height}, {"deviceScaleFactor", 2}, {"mobile", true}});
    // Latency is in milliseconds and throughput in bytes per second: 200'000 is 1.6 Mbit/s down
    // and 93'750 is 750 kbit/s up.
    const Json network = Json::object({{"offline", false},
                                       {"latency", 150},
                                       {"downloadThroughput", 200'000},
                                       {"uploadThroughput", 93'750},
                                       {"connectionType", "cellular3g"}});
    return send_each(
        page, {{"Page.enable", "Page.enable"},
               {"Network.enable", "Network.enable"},
               {"SetDeviceMetricsOverride", "Emulation.setDeviceMetricsOverride", screen},
               {"EmulateNetworkConditions", "Network.emulateNetworkConditions", network},
               {"SetCPUThrottlingRate", "Emulation.setCPUThrottlingRate", Json::object({{"rate", 4}})}});
}

Collected<> reset_throttling(Page& page) {
    // Minus one lifts a throughput limit, and a CPU rate of 1 means no slowdown. The screen size
    // is not touched here; screenshot_desktop clears it.
    const Json network = Json::object(
        {{"offline", false}, {"latency", 0}, {"downloadThroughput", -1}, {"uploadThroughput", -1}});
    return send_each(page, {{"reset EmulateNetworkConditions", "Network.emulateNetworkConditions", network},
                            {"reset SetCPUThrottlingRate", "Emulation.setCPUThrottlingRate",
                             Json::object({{"rate", 1}})}});
}

Collected<> load(Page& page, const std::string& url, std::chrono::seconds limit) {
    BrowserResult<> loaded = page.navigate(url, LoadState::Loaded, limit);
    // The address may carry a password, which must not end up in an error message.
    const std::string shown = without_password(url);
    // A time-out and a refusal get error kinds of their own, so that a caller can tell them from
    // other browser failures, which browser_step converts.
    if (!loaded && loaded.error().kind == BrowserError::Kind::TimedOut) {
        return fail_as(CollectorError::Kind::TimedOut, "navigation to {} did not finish within {}s", shown,
                       limit.count());
    }
    if (!loaded && loaded.error().kind == BrowserError::Kind::Blocked) {
        return fail_as(CollectorError::Kind::TargetBlocked,
                       "navigation to {} was refused by the SSRF guard at {}", shown, loaded.error().message);
    }
    return browser_step("navigation to " + shown, std::move(loaded));
}

/// A page that cannot be probed is given the benefit of the doubt.
std::optional<CollectorError> classify_landing_with_retry(Page& page, Clock& clock) {
    const auto probe = [&] {
        return page.evaluate(collector_scripts().at("probe_landing.js")).map(parse_landing);
    };
    auto landing = probe();
    if (!landing) return std::nullopt;
    // A page that builds its text by script may show little at first, so it gets one more look:
    // with 12 characters now and 300 after the wait, the 300 are judged.
    if (!landing->has_readable_text()) {
        clock.sleep_for(wait_for_late_text, page.stop_token());
        // If the second probe fails, the first reading stands.
        landing = probe().value_or(*landing);
    }
    return classify_landing(*landing);
}

Json clip_of(double width, double height, double scale) {
    return Json::object({{"x", 0}, {"y", 0}, {"width", width}, {"height", height}, {"scale", scale}});
}

Collected<std::string> take_screenshot(Page& page, std::string_view step, const std::optional<Json>& clip) {
    Json params = Json::object({{"format", "jpeg"}, {"quality", 82}});
    if (clip) params.set("clip", *clip);
    return browser_step(step, page.screenshot(std::move(params)));
}

Collected<std::string> above_fold_screenshot_mobile(Page& page) {
    // The page may have scrolled by itself. The result is ignored, since a failed scroll is no
    // reason to give up the picture.
    std::ignore = page.evaluate("(() => { window.scrollTo(0, 0); return true; })()");
    return take_screenshot(page, "mobile screenshot", clip_of(mobile_width, mobile_height, 1));
}

Collected<std::string> screenshot_desktop(Page& page) {
    // Must come before the window is measured, or the phone's size would be read in place of the
    // desktop's.
    TRY(send_each(page, {{"ClearDeviceMetricsOverride", "Emulation.clearDeviceMetricsOverride"}}));
    const Json window =
        page.apply(collector_scripts().at("window_size.js"), Json(mobile_width)).value_or(Json());
    // If the script failed or gave no number, the size is 0 and the picture is taken without a
    // clip.
    const double width = window["w"].as_number().value_or(0);
    const double height = window["h"].as_number().value_or(0);
    std::optional<Json> clip;
    // Scales a wide window down and leaves a narrow one alone: 1920 by 1080 gets 1280 / 1920,
    // about 0.67, and comes out as 1280 by 720, while a width of 1000 keeps scale 1. The check for
    // zero also guards the division.
    if (width > 0 && height > 0) clip = clip_of(width, height, std::min(max_desktop_width / width, 1.0));
    return take_screenshot(page, "desktop screenshot", clip);
}

Collected<MeasuredPerformance> measure(Page& page, const std::string& url, Clock& clock,
                                       std::chrono::seconds limit) {
    TRY(load(page, url, limit));
    clock.sleep_for(settle_after_navigation, page.stop_token());
    // Held back, not returned at once, because a failed move explains the page better and is
    // reported first.
    const std::optional<CollectorError> refusal = classify_landing_with_retry(page, clock);
    // What the page moved on to by itself stands in place of the site, whatever it looks like.
    if (const auto moved = failed_move(page, url)) return fail_with(*moved);
    if (refusal) return fail_with(*refusal);

    MeasuredPerformance measured;
    // A script that fails leaves the figures empty; the measurement itself goes on.
    measured.section.measurement =
        parse_metrics_json(page.evaluate(collector_scripts().at("measure_speed.js")).value_or(Json()));
    // The phone picture has to come first, since screenshot_desktop clears the phone's screen
    // size.
    measured.images.mobile = TRY(above_fold_screenshot_mobile(page));
    measured.images.desktop = TRY(screenshot_desktop(page));
    // Pictures of Chrome's error page would be no pictures of the site.
    if (const auto moved = failed_move(page, url)) return fail_with(*moved);
    return measured;
}

}  // namespace

std::optional<CollectorError> failed_move(Page& page, std::string_view url) {
    // When the browser cannot be asked, this counts as no failed load.
    const std::optional<FailedLoad> failed = page.failed_load().value_or(std::nullopt);
    if (!failed) return std::nullopt;
    const std::string from = without_password(url);
    const std::string to = without_password(failed->url);
    // Just a refusal by the guard is TargetBlocked. A guard that reports something else gives a
    // Browser error with the guard's reason, and without a guard report Chrome's own error text is
    // used.
    if (failed->guard && failed->guard->is_refusal) {
        return CollectorError{CollectorError::Kind::TargetBlocked,
                              fmt::format("the page at {} moved on to {}, which the SSRF guard refused: {}",
                                          from, to, failed->guard->reason)};
    }
    const std::string& why = failed->guard ? failed->guard->reason : failed->error;
    return CollectorError{CollectorError::Kind::Browser,
                          fmt::format("the page at {} moved on to {}, which could not be loaded: {}", from,
                                      to, why.empty() ? "no reason given" : why)};
}

Collected<MeasuredPerformance> collect_performance(Page& page, const std::string& url,
                                                   const std::string& collected_at, Clock& clock,
                                                   std::chrono::seconds navigation_limit) {
    TRY(apply_mobile_throttling(page));
    // Kept in a variable, not passed through TRY, so that the throttling is lifted after a failed
    // measurement too.
    Collected<MeasuredPerformance> measured = measure(page, url, clock, navigation_limit);
    const Collected<> reset = reset_throttling(page);
    // The measurement's own error goes first, so a failed reset cannot hide it. After a good
    // measurement a failed reset is still an error, since the page may have been left slowed down.
    if (!measured) return measured;
    TRY(reset);
    measured->section.website_url = url;
    measured->section.collected_at = collected_at;
    measured->section.source = measured_source;
    return measured;
}

}  // namespace korvalune
