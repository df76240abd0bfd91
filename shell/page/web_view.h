#pragma once

#include <QWebEngineProfile>
#include <QWebEngineView>
#include <functional>

#include "shell/page/asset_handler.h"
#include "shell/page/own_page.h"

namespace korvalune::shell {

/// The view that shows the front end, with none of a browser's own zoom or navigation. Files that the page
/// offers are saved to the Downloads folder. Main thread only.
class WebView final : public QWebEngineView {
public:
    WebView(EmbeddedFiles assets, const QUrl& tiles_url, std::function<void(const QUrl&)> open_outside);

    void load_front_end();

protected:
    void showEvent(QShowEvent* event) override;
    void childEvent(QChildEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    AssetHandler assets_;
    QWebEngineProfile profile_;
    OwnPage page_;
};

}  // namespace korvalune::shell
