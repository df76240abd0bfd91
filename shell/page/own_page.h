#pragma once

#include <QWebEnginePage>
#include <functional>

namespace korvalune::shell {

/// A web page that never leaves the program's own origin, so that nothing else can reach the bridge. A link
/// to anywhere else, and any request for a new window, goes to `open_outside` instead.
class OwnPage final : public QWebEnginePage {
public:
    OwnPage(QWebEngineProfile& profile, std::function<void(const QUrl&)> open_outside);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool is_main_frame) override;

private:
    std::function<void(const QUrl&)> open_outside_;
};

}  // namespace korvalune::shell
