#include "app/SingleInstance.h"

#include "platform/Log.h"
#include "platform/SoleWriter.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace halcyonite {

namespace {

const QByteArray showRequest = QByteArrayLiteral("show\n");
constexpr int answerTimeoutMs = 3000;
constexpr int retryIntervalMs = 20;

// A folder only this user can change: a real folder (not a link) we own,
// with no access for the group or others.
bool isPrivateFolder(const QString& folder)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(folder).constData(), &info) == 0 && S_ISDIR(info.st_mode)
        && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

// In a runtime folder shared by every settings folder, each one's socket and
// lock are named by its hash, which also keeps the path short.
QString baseName(const QString& settingsFolder)
{
    const QByteArray hash =
        QCryptographicHash::hash(QDir::cleanPath(settingsFolder).toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("halcyonite-") + QString::fromLatin1(hash.left(16));
}

// "instance" in the settings folder, made 0700 when missing or open;
// empty when it is not ours and private (or cannot be made).
QString ownFolder(const QString& settingsFolder)
{
    const QString own = QDir::cleanPath(settingsFolder) + QStringLiteral("/instance");
    QDir().mkpath(QDir::cleanPath(settingsFolder));
    const QByteArray path = QFile::encodeName(own);
    ::mkdir(path.constData(), 0700);
    struct stat info {};
    if (::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid()
        && (info.st_mode & 077) != 0)
        ::chmod(path.constData(), 0700);
    return isPrivateFolder(own) ? own : QString();
}

// The user's runtime folder when it is ours and private; else empty.
QString runtimeFolder()
{
    const QString runtime = QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"));
    return !runtime.isEmpty() && QDir::isAbsolutePath(runtime) && isPrivateFolder(runtime) ? QDir::cleanPath(runtime)
                                                                                           : QString();
}

bool fitsASocket(const QString& path)
{
    return std::size_t(QFile::encodeName(path).size()) < sizeof(sockaddr_un::sun_path);
}

QString lockPath(const QString& settingsFolder)
{
    if (const QString own = ownFolder(settingsFolder); !own.isEmpty())
        return own + QStringLiteral("/lock");
    if (const QString runtime = runtimeFolder(); !runtime.isEmpty())
        return runtime + '/' + baseName(settingsFolder) + QStringLiteral(".lock");
    return {};
}

} // namespace

SingleInstance::SingleInstance(const QString& settingsFolder, QObject* parent)
    : QObject(parent), settingsFolder_(settingsFolder)
{}

SingleInstance::~SingleInstance()
{
    // The socket goes before the lock is let go: the next holder never finds
    // a live one.
    delete server_;
    if (lock_ >= 0)
        ::close(lock_);
}

QString SingleInstance::privateFolder(const QString& settingsFolder)
{
    const QString own = ownFolder(settingsFolder);
    return own.isEmpty() ? runtimeFolder() : own;
}

QString SingleInstance::serverName(const QString& settingsFolder)
{
    const QString own = ownFolder(settingsFolder);
    if (!own.isEmpty() && fitsASocket(own + QStringLiteral("/socket")))
        return own + QStringLiteral("/socket");
    if (const QString runtime = runtimeFolder(); !runtime.isEmpty())
        return runtime + '/' + baseName(settingsFolder) + QStringLiteral(".socket");
    return own.isEmpty() ? QString() : own + QStringLiteral("/socket");
}

bool SingleInstance::openLock()
{
    const QString path = lockPath(settingsFolder_);
    if (path.isEmpty()) {
        platform::log::error("Halcyonite: no folder private to this user for the single-instance lock ("
                             + settingsFolder_.toStdString() + "/instance)");
        return false;
    }
    name_ = serverName(settingsFolder_);
    lock_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lock_ < 0) {
        platform::log::error("Halcyonite: cannot open the single-instance lock " + path.toStdString() + ": "
                             + std::strerror(errno));
        return false;
    }
    return true;
}

SingleInstance::Hold SingleInstance::holdWhileNoneRuns()
{
    if (lock_ < 0 && !openLock())
        return Hold::noLock;
    return ::flock(lock_, LOCK_EX | LOCK_NB) == 0 ? Hold::held : Hold::running;
}

SingleInstance::Role SingleInstance::claim()
{
    if (!openLock()) {
        platform::log::error("Halcyonite: later starts will not find this one");
        return Role::first;
    }

    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (::flock(lock_, LOCK_EX | LOCK_NB) == 0) {
            listen();
            platform::becomeSoleWriter();
            return Role::first;
        }
        switch (askToShow()) {
        case Answer::shown:
            ::close(lock_);
            lock_ = -1;
            return Role::another;
        case Answer::foreignPeer:
            // Only another user (root) can have put it in our private
            // folder; it is not ours to defer to.
            platform::log::error("Halcyonite: " + name_.toStdString()
                                 + " is answered by a process of another user; starting anyway");
            ::close(lock_);
            lock_ = -1;
            return Role::first;
        case Answer::none: break;
        }
        // The holder is still starting (it takes the lock before it
        // listens), or is on its way out and lets the lock go soon.
        if (waited.elapsed() > answerTimeoutMs) {
            platform::log::error("Halcyonite is already running for " + settingsFolder_.toStdString()
                                 + " but does not answer; this start ends");
            ::close(lock_);
            lock_ = -1;
            return Role::another;
        }
        QThread::msleep(retryIntervalMs);
    }
}

SingleInstance::Answer SingleInstance::askToShow()
{
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(answerTimeoutMs))
        return Answer::none;
    struct ucred peer {};
    socklen_t size = sizeof peer;
    if (::getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0
        || peer.uid != ::geteuid())
        return Answer::foreignPeer;
    socket.write(showRequest);
    socket.waitForBytesWritten(answerTimeoutMs);
    // The first instance closes the connection once it has read the
    // request.
    socket.waitForDisconnected(answerTimeoutMs);
    return Answer::shown;
}

void SingleInstance::listen()
{
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // Holding the lock, this process is the only instance: a socket here is
    // a dead one's.
    QLocalServer::removeServer(name_);
    if (!server_->listen(name_))
        platform::log::error("Halcyonite: cannot listen for later starts at " + name_.toStdString() + ": "
                             + server_->errorString().toStdString());
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::readRequests);
}

void SingleInstance::readRequests()
{
    while (QLocalSocket* client = server_->nextPendingConnection()) {
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        connect(client, &QLocalSocket::readyRead, this, [this, client] {
            // Only the one request exists; anything else is ignored.
            if (!client->canReadLine())
                return;
            if (client->readLine(64) == showRequest)
                emit showRequested();
            client->disconnectFromServer();
        });
    }
}

} // namespace halcyonite
