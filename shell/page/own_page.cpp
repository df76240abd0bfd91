#include "shell/page/own_page.h"

#include <QTimer>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineSettings>
#include <chrono>

#include "base/log.h"
#include "shell/config.h"

namespace korvalune::shell {
namespace {

constexpr std::chrono::seconds reload_delay{1};

bool is_own(const QUrl& url) {
    const QUrl own(config::page_url);
    return url.scheme() == own.scheme() && url.authority() == own.authority();
}

}  // namespace

OwnPage::OwnPage(QWebEngineProfile& profile, std::function<void(const QUrl&)> open_outside)
    : QWebEnginePage(&profile), open_outside_(std::move(open_outside)) {
    settings()->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, true);
    settings()->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);

    // The page's own ground, or the window would flash white while it loads and when it grows.
    setBackgroundColor(config::page_ground);
    connect(this, &QWebEnginePage::newWindowRequested, this,
            [this](QWebEngineNewWindowRequest& request) { open_outside_(request.requestedUrl()); });

    // Without its page the program could neither draw report maps nor ask what closing should do.
    connect(this, &QWebEnginePage::renderProcessTerminated, this, [this](auto /*status*/, int exit_code) {
        log_warning("[Window] The page's process ended with code {}; loading the page again", exit_code);
        QTimer::singleShot(reload_delay, this, [this] { triggerAction(Reload); });
    });
}

bool OwnPage::acceptNavigationRequest(const QUrl& url, NavigationType /*type*/, bool is_main_frame) {
    // Frames get no bridge, and the content-security policy keeps outside pages out of them.
    if (is_own(url) || !is_main_frame) return true;
    open_outside_(url);
    return false;
}

}  // namespace korvalune::shell
