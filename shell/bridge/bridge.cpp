/*
 * Carries text between the page's script and the shell over a Qt web channel. The constructor
 * publishes the bridge as an object and injects the script that reaches it; a call then goes to
 * the handler together with a reply function. Replies and events both return as queued signals on
 * the bridge's thread, where the listener list is kept too.
 */
#include "shell/bridge/bridge.h"

#include <QFile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <algorithm>

#include "shell/qt_text.h"

namespace korvalune::shell {
namespace {

QString resource(const QString& path) {
    QFile file(path);
    return file.open(QFile::ReadOnly) ? file.readAll() : QString();
}

QWebEngineScript transport_script(const Json& urls) {
    QWebEngineScript script;
    // The multi-argument form of arg fills all three places in one pass, so a "%1" inside an
    // inserted script or URL stays as it is.
    script.setSourceCode(QString("(() => {\n%1\nconst urls = Object.freeze(%2);\n%3\n})();")
                             .arg(resource(":/qtwebchannel/qwebchannel.js"), to_qt(urls.dump()),
                                  resource(":/bridge/transport.js")));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    return script;
}

}  // namespace

Bridge::Bridge(QWebEnginePage& page, const Json& urls, std::function<void(Call)> handler)
    : handler_(std::move(handler)) {
    channel_.registerObject("bridge", this);
    page.setWebChannel(&channel_);
    page.scripts().insert(transport_script(urls));
}

int64_t Bridge::add_listener(const std::string& event) {
    // Ids start at 1 and go on counting after attach clears the list, so a late removal from an
    // old document cannot hit a new listener.
    listeners_[++last_listener_id_] = event;
    return last_listener_id_;
}

void Bridge::remove_listener(int64_t id) {
    listeners_.erase(id);
}

void Bridge::send_event(std::string event, std::string payload_json) {
    const auto send = [this, event = std::move(event), payload = std::move(payload_json)] {
        // Checked at delivery and not in send_event, so the list is read on the bridge's thread,
        // and a listener added in between still gets the event.
        if (std::ranges::none_of(listeners_, [&](const auto& each) { return each.second == event; })) return;
        Q_EMIT emitted(to_qt(event), to_qt(payload));
    };
    QMetaObject::invokeMethod(this, send, Qt::QueuedConnection);
}

void Bridge::attach() {
    // A new document: the listeners of the one before it are gone.
    listeners_.clear();
}

void Bridge::call(const QString& id, const QString& name, const QString& arguments_json) {
    // Answers queue up behind the events that their command emitted, so the page sees both in order.
    const auto reply = [this, id](const Result<std::string>& answer) {
        const auto send = [this, id, succeeded = answer.has_value(),
                           text = to_qt(answer ? *answer : answer.error())] {
            Q_EMIT answered(id, succeeded, text);
        };
        QMetaObject::invokeMethod(this, send, Qt::QueuedConnection);
    };
    handler_({name.toStdString(), arguments_json.toStdString(), reply});
}

}  // namespace korvalune::shell
