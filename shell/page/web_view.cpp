#include "shell/page/web_view.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QQuickWidget>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineDownloadRequest>
#include <QWheelEvent>

#include "shell/config.h"

namespace korvalune::shell {

// Only a profile with a name keeps its local storage from one run to the next.
WebView::WebView(EmbeddedFiles assets, const QUrl& tiles_url, std::function<void(const QUrl&)> open_outside)
    : assets_(assets, tiles_url), profile_("main"), page_(profile_, std::move(open_outside)) {
    profile_.installUrlSchemeHandler(config::scheme, &assets_);
    // Only files that the page made itself. Qt proposes a name that is still free in the Downloads folder.
    connect(&profile_, &QWebEngineProfile::downloadRequested, this, [](QWebEngineDownloadRequest* download) {
        if (download->url().scheme() == "blob") download->accept();
    });
    setPage(&page_);
}

void WebView::load_front_end() {
    page_.load(QUrl(config::page_url));
}

// A page that nobody sees should not animate.
void WebView::showEvent(QShowEvent* event) {
    QWebEngineView::showEvent(event);
    if (window()->testAttribute(Qt::WA_DontShowOnScreen)) page_.setVisible(false);
}

// Input goes to a child widget that the web engine creates.
void WebView::childEvent(QChildEvent* event) {
    if (event->added()) event->child()->installEventFilter(this);
    QWebEngineView::childEvent(event);
}

bool WebView::eventFilter(QObject* watched, QEvent* event) {
    // A pop-up of the web engine, such as a drop-down's list or a time picker, is a window of its own, which
    // would be white until the page has drawn into it.
    if (auto* popup = qobject_cast<QQuickWidget*>(watched); popup && event->type() == QEvent::Show) {
        if (popup->isWindow()) popup->setClearColor(config::page_ground);
    }
    const bool is_zoom_gesture = event->type() == QEvent::Wheel &&
                                 static_cast<QWheelEvent*>(event)->modifiers().testFlag(Qt::ControlModifier);
    return is_zoom_gesture || QWebEngineView::eventFilter(watched, event);
}

void WebView::contextMenuEvent(QContextMenuEvent* event) {
    const QWebEngineContextMenuRequest* request = lastContextMenuRequest();
    if (!request || (!request->isContentEditable() && request->selectedText().isEmpty())) return;

    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const auto action : {OwnPage::Cut, OwnPage::Copy, OwnPage::Paste, OwnPage::SelectAll}) {
        if (request->isContentEditable() || action == OwnPage::Copy) menu->addAction(pageAction(action));
    }
    menu->popup(event->globalPos());
}

}  // namespace korvalune::shell
