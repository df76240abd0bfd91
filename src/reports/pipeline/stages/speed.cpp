#include "base/log.h"
#include "browser/browser_manager.h"
#include "net/guard.h"
#include "net/url.h"
#include "reports/collectors/speed_fallback.h"
#include "reports/collectors/website/fetch.h"
#include "reports/pipeline/collection.h"

namespace korvalune {
namespace {

using Kind = CollectorError::Kind;

bool has_timed_out(const Collected<MeasuredPerformance>& measured) {
    return !measured && measured.error().kind == Kind::TimedOut;
}

Collected<MeasuredPerformance> collect_performance_with_navigation_retry(const Collection& collection,
                                                                         Page& page, const std::string& url) {
    const auto attempt = [&] {
        return collect_performance(page, url, collection.collected_at, collection.context.clock);
    };
    auto first = attempt();
    if (!has_timed_out(first)) return first;
    print_diagnostic("[ReportQueue] Performance navigation timed out for {} ({}); retrying once",
                     without_password(url), first.error().detail);
    auto second = attempt();
    if (!has_timed_out(second)) return second;
    return fail_as(
        Kind::TimedOut,
        "navigation to {} did not finish within two attempts; the site may block automated browsers",
        without_password(url));
}

/// Only a refusal is the guard's: a name that does not resolve, or a URL that is no web address, is what it
/// is.
Collected<> check_before_navigating(const Collection& collection, const std::string& url) {
    const auto target = validate_target_url_bounded(url, deadline_in(home_page_budget), collection.quitting);
    if (target) return {};
    if (target.error().kind != Kind::TargetBlocked) return fail_with(target.error());
    return fail_as(Kind::TargetBlocked, "performance navigation target {} rejected by the SSRF guard: {}",
                   without_password(url), target.error().detail);
}

/// In a page of its own, which only public addresses can be reached from, and which stays open for a look at
/// where it ended.
Collected<MeasuredPerformance> measure_in_browser(const Collection& collection, BrowserManager& browser,
                                                  const std::string& url, std::optional<Page>& page) {
    TRY(check_before_navigating(collection, url));
    BrowserResult<Page> opened = browser.new_confined_page(GuardedProxy::Reach::Public);
    if (!opened) return fail_as(Kind::Browser, "opening a confined page failed: {}", opened.error().message);
    page.emplace(std::move(*opened));
    return collect_performance_with_navigation_retry(collection, *page, url);
}

/// Its own scripts may have taken the page elsewhere after it had been measured: the blocker's detail, naming
/// where, when that was not a public address. Where they could not take it, nothing was reached.
std::optional<std::string> why_not_in_public(const Collection& collection, Page& page,
                                             const std::string& url) {
    if (const auto moved = failed_move(page, url)) {
        if (moved->kind != Kind::TargetBlocked) return std::nullopt;
        return "The website could not be measured: " + moved->text();
    }
    const std::string& id = collection.job.report_id;
    const auto address = page.url();
    if (address && *address) {
        if (!final_url_host_is_private_or_local_resolved(**address, collection.quitting)) return std::nullopt;
        return fmt::format(
            "Chrome's final page URL {} pointed at a private or local host; the measurement and screenshots "
            "were discarded.",
            without_password(**address));
    }
    if (address) {
        print_diagnostic("[ReportQueue] Performance final URL unreadable for {}; treating as blocked", id);
    } else {
        print_diagnostic("[ReportQueue] Performance final URL read failed for {}: {}; treating as blocked",
                         id, address.error().message);
    }
    return "Chrome's final page URL could not be read; the measurement and screenshots were discarded.";
}

void discard_measurement(Collection& collection, const std::string& detail) {
    const std::string& id = collection.job.report_id;
    collection.add_blocker(ReportCategory::WebsiteSpeed, "ssrf_guard", detail);
    print_diagnostic(
        "[ReportQueue] Performance final URL failed the SSRF host check for {}: "
        "discarding the measurement and screenshots",
        id);
    collection.warn("report_performance_blocked",
                    fmt::format("Website speed measurement for report {} was discarded: {}", id, detail));
}

void fall_back_to_probe(Collection& collection, const std::string& url, const CollectorError& error) {
    const std::string& id = collection.job.report_id;
    print_diagnostic("[ReportQueue] Performance collection degraded for {}: {}", id, error.text());
    collection.warn("report_performance_degraded",
                    fmt::format("Website speed collection degraded for report {}: {}", id, error.text()),
                    Json::object({{"error", error.text()}}));

    // What the guard refused, a plain fetch may not reach either; and a page that leads into this machine
    // is nobody's to measure, though its first answer came from a public address.
    const auto probed = error.kind == Kind::TargetBlocked
                            ? Collected<WebsiteSpeedSection>(fail_with(error))
                            : http_speed_probe(url, collection.collected_at, collection.quitting);
    const std::string detail =
        probed ? fmt::format(
                     "The browser test failed ({}); speed numbers come from a plain HTTP check and "
                     "there are no website screenshots.",
                     error.text())
               : "The website could not be measured: " + error.text();
    // When the plain fetch could not reach the site either, that is what both checks found.
    const bool is_unreachable = !probed && probed.error().kind == Kind::FetchFailed;
    collection.add_blocker(ReportCategory::WebsiteSpeed,
                           blocker_reason(is_unreachable ? probed.error() : error), detail);
    if (!probed) return;

    collection.sections.website_speed = *probed;
    collection.emit_stage(
        "performance", "browser measurement failed; speed numbers come from the HTTP-level fallback check");
    collection.warn(
        "report_performance_http_fallback",
        fmt::format("Website speed for report {} was measured by the HTTP-level fallback (the full "
                    "browser test failed); server response and page weight are partial views",
                    id));
}

/// For a website that refused the audit's plain fetch, the page as the browser holds it.
void keep_loaded_page(Collection& collection, Page& page) {
    const BrowserResult<std::string> html = page.content();
    const BrowserResult<std::optional<std::string>> address = page.url();
    if (!html || !address || !*address) return;
    collection.loaded_website = LoadedPage{std::move(**address), std::move(*html)};
}

}  // namespace

void measure_speed(Collection& collection, const std::optional<std::string>& url, BrowserManager* browser) {
    collection.sections.website_speed = WebsiteSpeedSection::not_assessed(collection.collected_at);
    if (!url || browser == nullptr)
        return collection.emit_stage("performance", "skipped: no website URL or no browser session");
    collection.emit_stage("performance");

    std::optional<Page> page;
    auto measured = measure_in_browser(collection, *browser, *url, page);
    if (!measured) return fall_back_to_probe(collection, *url, measured.error());
    if (const auto refusal = why_not_in_public(collection, *page, *url))
        return discard_measurement(collection, *refusal);
    collection.sections.website_speed = std::move(measured->section);
    collection.screenshots = std::move(measured->images);
    if (collection.refused_website) keep_loaded_page(collection, *page);
}

}  // namespace korvalune
