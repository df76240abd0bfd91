#include "notify/scan_notifier.h"

#include <algorithm>

#include "base/text.h"

namespace korvalune {
namespace {

/// Longer than the pause that the page makes between the keywords of "scan all", so those count as one batch.
constexpr std::chrono::seconds settling_time{5};

bool has_failed(const ScanEnd& end) {
    return end.failure.has_value();
}

std::string title_of(const std::vector<ScanEnd>& batch) {
    const auto failed = static_cast<size_t>(std::ranges::count_if(batch, has_failed));
    if (batch.size() == 1) return failed == 0 ? "Scan complete" : "Scan failed";
    if (failed == 0) return fmt::format("{} scans complete", batch.size());
    return fmt::format("{} of {} scans failed", failed, batch.size());
}

std::string body_of(const std::vector<ScanEnd>& batch) {
    if (const auto failed = std::ranges::find_if(batch, has_failed); failed != batch.end()) {
        return fmt::format("“{}” for {}: {}", failed->keyword, failed->project_name, *failed->failure);
    }
    if (batch.size() == 1) return fmt::format("“{}” for {}", batch[0].keyword, batch[0].project_name);

    std::vector<std::string> projects;
    for (const ScanEnd& end : batch) {
        if (std::ranges::count(projects, end.project_name) == 0) projects.push_back(end.project_name);
    }
    return fmt::format("Results are ready for {}", join(projects, ", "));
}

}  // namespace

ScanNotifier::ScanNotifier(Database& db, Notifications& notifications, Clock& clock)
    : db_(db),
      notifications_(notifications),
      clock_(clock),
      thread_([this](const std::stop_token& stop) { run(stop); }) {}

void ScanNotifier::scan_ended(ScanEnd end) {
    const std::scoped_lock lock(mutex_);
    unsent_.push_back(std::move(end));
    changed_.notify_one();
}

void ScanNotifier::set_scans_active(bool active) {
    const std::scoped_lock lock(mutex_);
    scans_active_ = active;
    changed_.notify_one();
}

void ScanNotifier::run(const std::stop_token& stop) {
    for (auto batch = wait_for_batch(stop); !batch.empty(); batch = wait_for_batch(stop)) {
        const bool wanted = db_.get_settings().value_or(AppSettings{}).notify_scan_finished;
        if (wanted) notifications_.show(title_of(batch), body_of(batch));
    }
}

std::vector<ScanEnd> ScanNotifier::wait_for_batch(const std::stop_token& stop) {
    const auto any_failed = [&] { return std::ranges::any_of(unsent_, has_failed); };
    const auto drained = [&] { return !unsent_.empty() && !scans_active_; };

    std::unique_lock lock(mutex_);
    while (changed_.wait(lock, stop, [&] { return any_failed() || drained(); })) {
        const size_t count_before = unsent_.size();
        lock.unlock();
        if (!clock_.sleep_for(settling_time, stop)) break;
        lock.lock();
        if (any_failed() || (drained() && unsent_.size() == count_before)) return std::exchange(unsent_, {});
    }
    return {};
}

}  // namespace korvalune
