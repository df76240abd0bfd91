#pragma once

#include <QCoreApplication>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>

namespace korvalune::shell {

/// Runs the work on the main thread, later. Any thread may call it.
inline void post_to_main_thread(std::function<void()> work) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

/// Lets blocking code use what Qt offers only on the main thread and only with a callback. `start` runs there
/// and is given the function to answer with, at any later time. The result is nothing when `quitting` is
/// requested first. Not for the main thread itself, which would wait for itself.
template <typename Answer>
std::optional<Answer> ask_main_thread(std::function<void(std::function<void(Answer)>)> start,
                                      std::stop_token quitting) {
    struct Exchange {
        std::mutex mutex;
        std::condition_variable_any answered;
        std::optional<Answer> answer;
    };
    const auto exchange = std::make_shared<Exchange>();

    post_to_main_thread([start = std::move(start), exchange] {
        start([exchange](Answer answer) {
            const std::lock_guard lock(exchange->mutex);
            exchange->answer = std::move(answer);
            exchange->answered.notify_one();
        });
    });

    std::unique_lock lock(exchange->mutex);
    exchange->answered.wait(lock, quitting, [&] { return exchange->answer.has_value(); });
    return std::move(exchange->answer);
}

}  // namespace korvalune::shell
