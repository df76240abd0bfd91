#include "shell/single_instance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QThread>
#include <cerrno>
#include <chrono>

#include <sys/file.h>

#include "base/log.h"
#include "shell/qt_text.h"

namespace korvalune::shell {
namespace {

// The holder may still be starting, or just quitting.
constexpr std::chrono::seconds hand_over_limit{5};
constexpr unsigned long retry_pause_ms = 50;

// Qt puts the socket in the temporary folder: the data folder's own path may be too long for a socket.
QString socket_name(const fs::path& data_dir) {
    const auto digest = QCryptographicHash::hash(data_dir.c_str(), QCryptographicHash::Sha256);
    return "korvalune-" + digest.toHex().left(16);
}

bool hand_over(const QString& socket_name) {
    QLocalSocket socket;
    socket.connectToServer(socket_name);
    return socket.waitForConnected(1000);
}

}  // namespace

Result<std::unique_ptr<SingleInstance>> SingleInstance::claim(const fs::path& data_dir) {
    auto instance = std::make_unique<SingleInstance>();
    QFile& lock = instance->lock_;
    lock.setFileName(path_to_qt(data_dir / "instance.lock"));
    if (!lock.open(QFile::ReadWrite, QFile::ReadOwner | QFile::WriteOwner)) {
        return fail("Could not open {}: {}", lock.fileName().toStdString(), lock.errorString().toStdString());
    }

    const QString name = socket_name(data_dir);
    const QDeadlineTimer deadline(hand_over_limit);
    while (::flock(lock.handle(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        if (hand_over(name)) return nullptr;
        if (deadline.hasExpired()) return fail("Korvalune is already running, but does not answer.");
        QThread::msleep(retry_pause_ms);
    }

    QLocalServer& server = instance->server_;
    QLocalServer::removeServer(name);
    server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server.listen(name)) {
        log_warning("[Startup] A second launch cannot reach this one: {}",
                    server.errorString().toStdString());
    }
    return instance;
}

void SingleInstance::on_second_launch(std::function<void()> handler) {
    QObject::connect(&server_, &QLocalServer::newConnection, [this, handler = std::move(handler)] {
        while (QLocalSocket* launch = server_.nextPendingConnection()) {
            launch->deleteLater();
        }
        handler();
    });
}

}  // namespace korvalune::shell
