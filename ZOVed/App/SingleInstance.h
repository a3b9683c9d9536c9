#pragma once
// Makes sure only one copy of the program runs for a user. The first copy holds a lock on a file
// in the user's runtime folder for its whole life and listens on a local socket there; a later
// copy finds the lock taken, tells the first one through the socket and ends. Both live in the
// user's own runtime folder, and the lock file and the socket admit the user only.
#include <QObject>
#include <QString>

class QLocalServer;

namespace ZOVed {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QObject* parent = nullptr);

    // True when this is the only instance: the lock is now held (until the process ends) and the
    // socket is listening. False when another instance holds the lock, or the lock cannot be had.
    bool Acquire();

    // Tells the instance that holds the lock that another one was started. False when it cannot
    // be reached.
    static bool NotifyRunningInstance();

    // Where the lock file and the socket lie: the user's runtime folder.
    static QString LockFilePath();
    static QString SocketPath();

signals:
    // Another instance was started and is ending.
    void AnotherInstanceStarted();

private:
    void Listen();

    QLocalServer* server_ = nullptr;
};

} // namespace ZOVed
