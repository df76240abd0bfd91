#pragma once

#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

#include "base/embedded_files.h"

namespace korvalune::shell {

/// Serves the front end from the embedded asset table. A path that names no file gets the page entry, so that
/// the page can be reloaded at any of its routes.
class AssetHandler final : public QWebEngineUrlSchemeHandler {
public:
    /// Each asset is compressed with Brotli. The content-security policy admits the origin of `tiles_url`.
    AssetHandler(EmbeddedFiles assets, const QUrl& tiles_url);

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    EmbeddedFiles assets_;
    QByteArray policy_element_;
};

}  // namespace korvalune::shell
