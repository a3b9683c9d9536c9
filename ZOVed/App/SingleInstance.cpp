#include "ZOVed/App/SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace ZOVed {

namespace {

constexpr const char* kLockName = "PqczgrYfhhyrtp{UIDARD6J-9F32-1H35-22J6-9T5M9DZ107N0}.lock";
// The message a second instance sends, named as the message the program registers for it.
constexpr const char* kSocketName = "{D48CA993-4925-41cb-8F59-CBAAAFCEF777}";
constexpr QByteArrayView kMessage = "WM_UNIQE_INSTANCE\n";
constexpr int kNotifyMillis = 2000;

QString RuntimeFolder()
{
    // Qt makes sure this folder belongs to the user and admits nobody else.
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

} // namespace

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {}

QString SingleInstance::LockFilePath()
{
    return QDir(RuntimeFolder()).filePath(kLockName);
}

QString SingleInstance::SocketPath()
{
    return QDir(RuntimeFolder()).filePath(kSocketName);
}

bool SingleInstance::Acquire()
{
    if (RuntimeFolder().isEmpty()) {
        return false;
    }
    const QByteArray path = QFile::encodeName(LockFilePath());
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return false;
    }
    // The lock goes with the process, however it ends, so a crash never leaves a stale one.
    // The descriptor is kept open on purpose for the process's life.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    Listen();
    return true;
}

void SingleInstance::Listen()
{
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // Holding the lock, any socket file left there is a dead instance's.
    QLocalServer::removeServer(SocketPath());
    server_->listen(SocketPath());
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = server_->nextPendingConnection()) {
            connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                if (!peer->canReadLine()) {
                    return;
                }
                if (peer->readLine() == kMessage.toByteArray()) {
                    emit AnotherInstanceStarted();
                }
                peer->disconnectFromServer();
            });
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        }
    });
}

bool SingleInstance::NotifyRunningInstance()
{
    QLocalSocket socket;
    socket.connectToServer(SocketPath());
    if (!socket.waitForConnected(kNotifyMillis)) {
        return false;
    }
    socket.write(kMessage.data(), kMessage.size());
    return socket.waitForBytesWritten(kNotifyMillis);
}

} // namespace ZOVed
