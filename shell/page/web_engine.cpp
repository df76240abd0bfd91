#include "shell/page/web_engine.h"

#include <QWebEngineUrlScheme>

#include <unistd.h>

#include "shell/config.h"
#include "shell/desktop/system.h"

namespace korvalune::shell {

void prepare_web_engine() {
    QWebEngineUrlScheme scheme(config::scheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);

    // The page draws maps for reports while its window is hidden, and it sets its own zoom.
    constexpr char flags[] = "QTWEBENGINE_CHROMIUM_FLAGS";
    const QByteArray own =
        "--disable-background-timer-throttling --disable-renderer-backgrounding --disable-pinch ";
    qputenv(flags, QByteArray(own + qgetenv(flags)).trimmed());

    system::tune_web_engine_memory();

    // Chromium's sandbox refuses to start for root.
    if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

}  // namespace korvalune::shell
