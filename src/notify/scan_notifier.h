#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

#include "db/database.h"
#include "platform/desktop.h"

namespace korvalune {

/// A scan that completed or failed.
struct ScanEnd {
    std::string project_name;
    std::string keyword;
    std::optional<std::string> failure;
};

/// Tells the desktop about ended scans: one notification once the queue has drained, or soon after a failure.
/// Nothing is shown when the user has turned notifications off.
///
/// For any thread; no call waits. It has a thread of its own, and drops what is unsent when it is destroyed.
class ScanNotifier {
public:
    ScanNotifier(Database& db, Notifications& notifications, Clock& clock);

    void scan_ended(ScanEnd end);
    /// Whether any scan is queued or running.
    void set_scans_active(bool active);

private:
    void run(const std::stop_token& stop);
    /// Empty once a stop was requested.
    std::vector<ScanEnd> wait_for_batch(const std::stop_token& stop);

    Database& db_;
    Notifications& notifications_;
    Clock& clock_;

    std::mutex mutex_;
    std::condition_variable_any changed_;
    std::vector<ScanEnd> unsent_;
    bool scans_active_ = false;

    std::jthread thread_;
};

}  // namespace korvalune
