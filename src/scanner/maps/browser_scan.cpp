/*
 * Runs one scan by letting the tabs of a shared Chrome draw points from a common counter until
 * none is left or the scan ends. Each tab has its own thread, searches its point with
 * `search_maps`, and reports the answer to the caller's callback under one lock. When Chrome is
 * lost, the tab gives it up, the next request launches another, and the point is searched once
 * more. A stop by the caller and an error that ends the scan go through the same stop source,
 * which the tabs check between points and while they pause.
 */
#include "scanner/maps/browser_scan.h"

#include <algorithm>
#include <atomic>

#include "base/log.h"
#include "base/random.h"
#include "browser/browser_manager.h"
#include "scanner/maps/search.h"

namespace korvalune {
namespace {

using Kind = SearchError::Kind;

constexpr int max_blocked_in_a_row = 3;

/// The Chrome that a scan's tabs share. One that was given up lives on until its last tab lets go of it.
class SharedBrowser {
public:
    SharedBrowser(std::optional<std::string> chrome_path, std::stop_token stop)
        : chrome_path_(std::move(chrome_path)), stop_(std::move(stop)) {}

    ~SharedBrowser() {
        if (current_) current_->shutdown("scan_complete");
    }

    /// Launches one when there is none.
    Result<std::shared_ptr<BrowserManager>> current() {
        // Held during the launch too, so tabs that ask meanwhile wait and get the same Chrome
        // instead of starting their own.
        const std::scoped_lock lock(mutex_);
        // A failed launch is final for the scan: later calls repeat its message without another
        // attempt.
        if (launch_error_) return fail(*launch_error_);
        if (current_) return current_;
        Result<BrowserManager> launched = launch_browser(chrome_path_, stop_);
        if (launched) return current_ = std::make_shared<BrowserManager>(std::move(*launched));
        launch_error_ = fmt::format(
            "Chrome is required for browser scans, but it could not be launched: {}. Install Google Chrome (or set its location in Settings) and try again.",
            launched.error());
        return fail(*launch_error_);
    }

    /// Several tabs may report the same loss.
    void give_up(std::shared_ptr<BrowserManager> lost) {
        const std::scoped_lock lock(mutex_);
        // A tab that reports late must not discard the replacement: if a new Chrome is already
        // current, it differs from `lost` and stays.
        if (current_ == lost) current_.reset();
    }

private:
    std::optional<std::string> chrome_path_;
    std::stop_token stop_;
    std::mutex mutex_;
    std::shared_ptr<BrowserManager> current_;
    std::optional<std::string> launch_error_;
};

/// One of the scan's pages, which moves to the new Chrome after a restart.
class Tab {
public:
    Tab(SharedBrowser& shared, const BrowserScan& scan) : shared_(shared), scan_(scan) {}

    /// The outer error is the whole scan's: there is no Chrome.
    Result<SearchResult> search_with_retry(size_t index) {
        SearchResult first = TRY(search(index));
        if (first || first.error().kind != Kind::BrowserLost) return first;
        print_diagnostic("[MapSearch] {}; restarting it for point {}", first.error().message, index);
        return search(index);
    }

private:
    Result<SearchResult> search(size_t index) {
        // After a restart the old page belongs to a Chrome that this tab is leaving, so it goes
        // before `browser_` is replaced, and `search_in_page` opens a new one.
        if (const auto current = TRY(shared_.current()); current != browser_) {
            page_.reset();
            browser_ = current;
        }
        SearchResult result = search_in_page(index);
        if (!result && result.error().kind == Kind::BrowserLost) {
            page_.reset();
            // Moving leaves `browser_` null, so the next search takes whichever Chrome is current
            // then.
            shared_.give_up(std::move(browser_));
        }
        return result;
    }

    SearchResult search_in_page(size_t index) {
        if (!page_) {
            BrowserResult<Page> opened = browser_->new_page();
            if (!opened)
                return fail_with(SearchError{Kind::BrowserLost,
                                             "The browser could not open a page: " + opened.error().message});
            page_.emplace(std::move(*opened));
        }
        SearchResult result = search_maps(*page_, scan_, scan_.points[index]);
        if (result || result.error().kind != Kind::BrowserLost) dump_page_if_asked(*page_, index);
        return result;
    }

    SharedBrowser& shared_;
    const BrowserScan& scan_;
    std::shared_ptr<BrowserManager> browser_;
    std::optional<Page> page_;
};

/// Hands the points to the tabs, and their answers to the caller.
class ScanInProgress {
public:
    ScanInProgress(const BrowserScan& scan, Clock& clock, const PointCallback& on_point)
        : scan_(scan),
          clock_(clock),
          on_point_(on_point),
          browser_(scan.settings.chrome_path, end_.get_token()) {}

    Result<> run(const std::stop_token& stop) {
        // Once this has fired, `end_with` finds the stop already requested and leaves `outcome_` a
        // success.
        const std::stop_callback on_stop(stop, [this] { end_.request_stop(); });
        std::vector<std::jthread> tabs(std::max(scan_.settings.concurrency, 1));
        for (std::jthread& tab : tabs) {
            tab = std::jthread([this] { run_tab(); });
        }
        // Joins the threads, after which `outcome_` can be read without the lock.
        tabs.clear();
        return outcome_;
    }

private:
    void run_tab() {
        Result<> worked;
        // An exception that left the thread's function would terminate the whole program.
        try {
            worked = search_points();
        } catch (const std::exception& error) {
            worked = fail("The search stopped on an internal error: {}", error.what());
        }
        const std::scoped_lock lock(mutex_);
        if (!worked) end_with(worked.error());
    }

    Result<> search_points() {
        Tab tab(browser_, scan_);
        std::chrono::milliseconds pause(0);
        // Drawing the index is atomic, so no two tabs get the same point. With 5 points and 2
        // tabs, the tabs share 0 to 4, then draw 5 and 6 and leave.
        for (size_t index = next_index_++; index < scan_.points.size(); index = next_index_++) {
            if (end_.stop_requested()) break;
            // Comes after the index is drawn, so a tab that finds no point left does not wait
            // first.
            if (pause.count() > 0 && !clock_.sleep_for(pause, end_.get_token())) break;
            report(index, TRY(tab.search_with_retry(index)));
            pause = std::chrono::milliseconds(
                random_between(scan_.settings.min_delay_ms, scan_.settings.max_delay_ms));
        }
        return {};
    }

    void report(size_t index, SearchResult result) {
        const std::scoped_lock lock(mutex_);
        if (end_.stop_requested()) return;
        // Counts in the order of the reports, across the tabs: blocked, blocked, found, blocked
        // gives 1, 2, 0, 1. An error of another kind also resets it.
        blocked_in_a_row_ = !result && result.error().kind == Kind::Blocked ? blocked_in_a_row_ + 1 : 0;
        Result<> taken =
            on_point_(index, result ? Result<MapListings>(std::move(*result)) : fail(result.error().message));
        if (!taken) return end_with(std::move(taken.error()));
        if (blocked_in_a_row_ < max_blocked_in_a_row) return;
        end_with(fmt::format(
            "Google blocked {} searches in a row (unusual traffic), so the scan was stopped. Wait a while before scanning again, or raise the delays in Settings.",
            max_blocked_in_a_row));
    }

    /// Needs `mutex_`. What fails after a stop fails because of it.
    void end_with(std::string error) {
        // Only the first request gets true here, so the first error is kept and later ones are
        // dropped.
        if (end_.request_stop()) outcome_ = fail(std::move(error));
    }

    const BrowserScan& scan_;
    Clock& clock_;
    const PointCallback& on_point_;
    // Declared before `browser_`, whose constructor takes a token from it.
    std::stop_source end_;
    SharedBrowser browser_;
    std::atomic<size_t> next_index_ = 0;

    std::mutex mutex_;
    int blocked_in_a_row_ = 0;
    Result<> outcome_;
};

}  // namespace

Result<> run_browser_scan(const BrowserScan& scan, Clock& clock, const PointCallback& on_point,
                          const std::stop_token& stop) {
    return ScanInProgress(scan, clock, on_point).run(stop);
}

}  // namespace korvalune
