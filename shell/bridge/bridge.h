#pragma once

#include <QObject>
#include <QWebChannel>
#include <QWebEnginePage>
#include <functional>
#include <map>
#include <string>

#include "base/json.h"

namespace korvalune::shell {

/// The shell's side of `window.__bridge`: it carries calls from the page, and answers and events to it. What
/// a call means is the handler's business. Main thread only, unless said otherwise.
class Bridge final : public QObject {
    Q_OBJECT

public:
    struct Call {
        std::string name;
        std::string arguments_json;
        /// Takes the answer's JSON text or the error text. Call it once, from any thread.
        std::function<void(Result<std::string>)> reply;
    };

    /// Installs the transport in every document that the page loads from now on, with `urls` as it stands.
    Bridge(QWebEnginePage& page, const Json& urls, std::function<void(Call)> handler);

    /// Answers the listener's id.
    int64_t add_listener(const std::string& event);
    void remove_listener(int64_t id);

    /// From any thread. An event that nobody listens to is dropped.
    void send_event(std::string event, std::string payload_json);

    // What transport.js calls and connects to.
    Q_INVOKABLE void attach();
    Q_INVOKABLE void call(const QString& id, const QString& name, const QString& arguments_json);
    Q_SIGNAL void answered(const QString& id, bool succeeded, const QString& text);
    Q_SIGNAL void emitted(const QString& event, const QString& payload_json);

private:
    QWebChannel channel_;
    std::function<void(Call)> handler_;
    std::map<int64_t, std::string> listeners_;
    int64_t last_listener_id_ = 0;
};

}  // namespace korvalune::shell
