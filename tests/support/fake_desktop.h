#pragma once

#include <atomic>
#include <mutex>
#include <vector>

#include "platform/desktop.h"
#include "support/paths.h"

/// A desktop that records what is asked of it. Set its answers before the call that needs them.
namespace korvalune::test {

/// A list that any thread may add to while the test reads it.
template <class T>
class Recording {
public:
    void add(T item) {
        const std::scoped_lock lock(mutex_);
        items_.push_back(std::move(item));
    }

    std::vector<T> all() const {
        const std::scoped_lock lock(mutex_);
        return items_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<T> items_;
};

class RecordingEvents final : public Events {
public:
    /// Each event's name and payload, in order.
    std::vector<std::pair<std::string, Json>> all() const { return events_.all(); }
    /// The payloads of one event, in order.
    std::vector<Json> payloads(std::string_view name) const;

private:
    void deliver(std::string_view name, std::string payload_json) override;

    Recording<std::pair<std::string, Json>> events_;
};

struct RecordingNotifications final : Notifications {
    void show(const std::string& title, const std::string& body) override { shown.add({title, body}); }

    Recording<std::pair<std::string, std::string>> shown;
};

struct FakeDialogs final : Dialogs {
    using Choice = Result<std::optional<fs::path>>;

    Choice pick_file(const std::string&, const std::vector<std::string>&) override { return choice; }
    Choice pick_folder() override { return choice; }

    Choice choice = std::nullopt;
};

struct RecordingOpener final : Opener {
    Result<> open_folder(const fs::path& folder) override {
        opened.add(folder);
        return outcome;
    }
    Result<> reveal(const fs::path& file) override {
        revealed.add(file);
        return outcome;
    }

    Recording<fs::path> opened;
    Recording<fs::path> revealed;
    Result<> outcome;
};

struct RecordingWindow final : MainWindow {
    void hide_to_tray() override { ++times_hidden; }
    void quit() override { ++times_quit; }

    std::atomic<int> times_hidden = 0;
    std::atomic<int> times_quit = 0;
};

struct FakeAutostart final : Autostart {
    Result<bool> is_enabled() override { return enabled.load(); }
    Result<> set_enabled(bool wanted) override {
        enabled = wanted;
        return {};
    }

    std::atomic<bool> enabled = false;
};

/// The usual folders below the running test's home. Downloads, Desktop and Documents exist.
Folders test_folders();

struct FakeDesktop {
    RecordingEvents events;
    RecordingNotifications notifications;
    FakeDialogs dialogs;
    RecordingOpener opener;
    RecordingWindow window;
    FakeAutostart autostart;
    SystemClock clock;
    Folders folders = test_folders();

    Desktop interfaces{events, notifications, dialogs, opener, window, autostart, clock, folders};
};

}  // namespace korvalune::test
