/*
 * Runs any number of requests on one curl multi handle, on the thread that calls `deliver_next`.
 * `start` files a transfer under its curl handle, `deliver_next` drives them all until one ends,
 * and `deliver` takes that one out and hands its result to the callback. `send` is the same path
 * with a callback that fills a local variable.
 */
#include "net/http_client.h"

#include "net/http_transfer.h"

namespace korvalune {
namespace {

CURLM* new_multi_handle() {
    // A function's static is initialized once, even when several threads make clients, and before
    // the first multi handle exists.
    [[maybe_unused]] static const CURLcode initialized = curl_global_init(CURL_GLOBAL_DEFAULT);
    return curl_multi_init();
}

}  // namespace

HttpClient::HttpClient() : multi_(new_multi_handle()) {}

HttpClient::~HttpClient() {
    // curl wants each handle out of the multi handle before it is cleaned up, and clearing the map
    // cleans them up.
    for (const auto& [handle, pending] : transfers_) {
        curl_multi_remove_handle(multi_, handle);
    }
    transfers_.clear();
    curl_multi_cleanup(multi_);
}

HttpResult HttpClient::send(HttpRequest request, const std::stop_token& stop) {
    std::optional<HttpResult> answer;
    start(std::move(request), [&](HttpResult result) { answer = std::move(result); });
    while (!answer)
        deliver_next(stop);
    return std::move(*answer);
}

void HttpClient::start(HttpRequest request, Callback on_answer) {
    auto transfer = std::make_unique<HttpTransfer>(std::move(request));
    CURL* const handle = transfer->handle();
    transfers_.emplace(handle, Pending{std::move(transfer), std::move(on_answer)});
    curl_multi_add_handle(multi_, handle);
}

bool HttpClient::deliver_next(const std::stop_token& stop) {
    if (transfers_.empty()) return false;
    const std::stop_callback wake(stop, [this] { curl_multi_wakeup(multi_); });
    while (!stop.stop_requested()) {
        int count = 0;
        curl_multi_perform(multi_, &count);
        // The message dies when its handle is removed, so `deliver` gets copies of both fields.
        if (const CURLMsg* message = curl_multi_info_read(multi_, &count)) {
            deliver(message->easy_handle, message->data.result);
            return true;
        }
        // The flag catches a `wake` that came before the poll; clearing it makes it end just one
        // wait.
        if (woken_.exchange(false)) return true;
        curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
    deliver(transfers_.begin()->first, CURLE_ABORTED_BY_CALLBACK);
    return true;
}

void HttpClient::wake() {
    woken_ = true;
    curl_multi_wakeup(multi_);
}

void HttpClient::deliver(void* handle, int code) {
    curl_multi_remove_handle(multi_, handle);
    // The entry leaves the map before the callback runs, so the callback can start requests and
    // sees a correct `in_flight`.
    const Pending ended = std::move(transfers_.extract(handle).mapped());
    ended.on_answer(ended.transfer->finish(static_cast<CURLcode>(code)));
}

}  // namespace korvalune
