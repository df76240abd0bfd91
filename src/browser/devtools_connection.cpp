#include "browser/devtools_connection.h"

#include <poll.h>

#include "base/numbers.h"

namespace korvalune {
namespace {

using Kind = BrowserError::Kind;

/// A page decides how much a script's answer holds, and how many events there are.
constexpr size_t max_message_bytes = 256 << 20;
constexpr size_t max_kept_events = 10'000;

/// The UTF-16 code unit that a "\u" escape at that position stands for, else 0.
unsigned escaped_unit_at(std::string_view text, size_t position) {
    unsigned unit = 0;
    if (position + 6 <= text.size() && text.substr(position, 2) == "\\u") {
        std::from_chars(text.data() + position + 2, text.data() + position + 6, unit, 16);
    }
    return unit;
}

/// A page's strings can hold half a surrogate pair, which Chrome passes on and no JSON reader takes.
void replace_lone_surrogates(std::string& text) {
    for (size_t position = text.find('\\'); position != text.npos; position = text.find('\\', position + 2)) {
        const unsigned unit = escaped_unit_at(text, position);
        if ((unit & 0xF800) != 0xD800) continue;
        if (unit < 0xDC00 && (escaped_unit_at(text, position + 6) & 0xFC00) == 0xDC00) {
            position += 6;
        } else {
            text.replace(position + 2, 4, "fffd");
        }
    }
}

/// An unreadable reply becomes an error reply, so that its caller need not wait out the deadline.
Json read_message(std::string text) {
    replace_lone_surrogates(text);
    Result<Json> message = Json::parse(text);
    if (message) return std::move(*message);
    constexpr std::string_view reply_start = R"({"id":)";
    if (!text.starts_with(reply_start)) return {};
    const auto id =
        parse_number<int64_t>(text.substr(reply_start.size(), text.find(',') - reply_start.size()));
    return Json::object({{"id", id.value_or(0)}, {"error", Json::object({{"message", message.error()}})}});
}

std::string text_of(const Json& json) {
    return std::string(json.as_text().value_or(""));
}

}  // namespace

DevToolsConnection::DevToolsConnection(FileDescriptor pipe, Channel wake, std::stop_token stop)
    : pipe_(std::move(pipe)),
      wake_(std::move(wake)),
      stop_(std::move(stop)),
      server_([this](const std::stop_token& closing) { serve_pipe(closing); }) {}

template <class Condition>
BrowserResult<> DevToolsConnection::wait(std::unique_lock<std::mutex>& lock, const std::string& session,
                                         Deadline deadline, Condition is_ready) {
    const bool& has_ended = sessions_[session].has_ended;
    changed_.wait_until(lock, stop_, std::min(deadline, final_deadline_),
                        [&] { return is_ready() || is_closed_ || has_ended; });
    if (stop_.stop_requested()) return fail_with(BrowserError{Kind::Stopped, "the work was stopped"});
    if (is_ready()) return {};
    if (is_closed_) return fail_with(BrowserError{Kind::Gone, "Chrome has exited"});
    if (has_ended) return fail_with(BrowserError{Kind::Gone, "the page crashed or was closed"});
    return fail_with(BrowserError{Kind::TimedOut, "Chrome did not answer in time"});
}

BrowserResult<Json> DevToolsConnection::call(const std::string& session, std::string_view method, Json params,
                                             Deadline deadline) {
    std::unique_lock lock(mutex_);
    const int64_t id = enqueue(session, method, std::move(params));
    const std::optional<Json>& awaited = awaited_replies_[id];
    const BrowserResult<> waited = wait(lock, session, deadline, [&] { return awaited.has_value(); });
    const std::optional<Json> reply = std::move(awaited_replies_.extract(id).mapped());
    TRY(waited);
    if (const Json* error = reply->find("error")) {
        const Kind kind = sessions_[session].has_ended ? Kind::Gone : Kind::Refused;
        return fail_with(BrowserError{kind, text_of((*error)["message"])});
    }
    return (*reply)["result"];
}

void DevToolsConnection::post(const std::string& session, std::string_view method, Json params) {
    const std::scoped_lock lock(mutex_);
    enqueue(session, method, std::move(params));
}

int64_t DevToolsConnection::enqueue(const std::string& session, std::string_view method, Json params) {
    Json command = Json::object({{"id", ++last_id_}, {"method", method}, {"params", std::move(params)}});
    if (!session.empty()) command.set("sessionId", session);
    outbox_ += command.dump();
    outbox_ += '\0';
    send_some(wake_.ours, "!");
    return last_id_;
}

void DevToolsConnection::watch(const std::string& session, std::string method) {
    const std::scoped_lock lock(mutex_);
    sessions_[session].watched_method = std::move(method);
    sessions_[session].events.clear();
}

BrowserResult<Json> DevToolsConnection::next_event(const std::string& session, Deadline deadline) {
    std::unique_lock lock(mutex_);
    std::deque<Json>& events = sessions_[session].events;
    TRY(wait(lock, session, deadline, [&] { return !events.empty(); }));
    Json event = std::move(events.front());
    events.pop_front();
    return event;
}

void DevToolsConnection::forget(const std::string& session) {
    const std::scoped_lock lock(mutex_);
    sessions_.erase(session);
}

void DevToolsConnection::set_final_deadline(Deadline deadline) {
    const std::scoped_lock lock(mutex_);
    final_deadline_ = deadline;
}

void DevToolsConnection::serve_pipe(const std::stop_token& closing) {
    const std::stop_callback rouse(closing, [this] { send_some(wake_.ours, "!"); });
    std::string inbox;
    while (!closing.stop_requested() && inbox.size() <= max_message_bytes) {
        pollfd wanted[] = {{pipe_.get(), POLLIN, 0}, {wake_.theirs.get(), POLLIN, 0}};
        {
            const std::scoped_lock lock(mutex_);
            if (!outbox_.empty()) outbox_.erase(0, send_some(pipe_, outbox_).value_or(outbox_.size()));
            if (!outbox_.empty()) wanted[0].events |= POLLOUT;
        }
        ::poll(wanted, std::size(wanted), -1);
        if (std::string ignored; wanted[1].revents != 0) receive_some(wake_.theirs, ignored);

        const size_t searched = inbox.size();
        if (!receive_some(pipe_, inbox)) break;
        for (size_t end = inbox.find('\0', searched); end != inbox.npos; end = inbox.find('\0')) {
            take_message(inbox.substr(0, end));
            inbox.erase(0, end + 1);
        }
    }
    const std::scoped_lock lock(mutex_);
    is_closed_ = true;
    changed_.notify_all();
}

void DevToolsConnection::take_message(std::string text) {
    Json message = read_message(std::move(text));
    const std::scoped_lock lock(mutex_);
    if (const std::optional<int64_t> id = message["id"].as_integer()) {
        if (awaited_replies_.contains(*id)) awaited_replies_[*id] = std::move(message);
    } else {
        take_event(message);
    }
    changed_.notify_all();
}

void DevToolsConnection::take_event(const Json& event) {
    const std::string method = text_of(event["method"]);
    const bool is_detached = method == "Target.detachedFromTarget";
    const auto found = sessions_.find(text_of((is_detached ? event["params"] : event)["sessionId"]));
    if (found == sessions_.end()) return;
    auto& [id, session] = *found;

    if (is_detached || method == "Inspector.targetCrashed") {
        session.has_ended = true;
    } else if (method == "Page.javascriptDialogOpening") {
        // An open dialog halts its page, and nobody is there to answer it. Leaving a page is always agreed
        // to.
        const bool is_leaving = event["params"]["type"] == Json("beforeunload");
        enqueue(id, "Page.handleJavaScriptDialog", Json::object({{"accept", is_leaving}}));
    } else if (method == session.watched_method && session.events.size() < max_kept_events) {
        session.events.push_back(event["params"]);
    }
}

}  // namespace korvalune
