#include "app/SingleInstance.h"

#include "platform/AbstractSocketNames.h"
#include "platform/FlockHolder.h"
#include "platform/Log.h"
#include "platform/SoleWriter.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRandomGenerator>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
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

// Names shared by every settings folder (a runtime folder, the abstract
// namespace) carry a hash of the folder, which also keeps them short.
QString baseName(const QString& settingsFolder)
{
    const QByteArray hash =
        QCryptographicHash::hash(QDir::cleanPath(settingsFolder).toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("halcyonite-") + QString::fromLatin1(hash.left(16));
}

// The abstract socket's name before its random part.
QString abstractPrefix(const QString& settingsFolder)
{
    return baseName(settingsFolder) + QLatin1Char('-') + QString::number(::geteuid()) + QLatin1Char('-');
}

// "instance" in the settings folder, made 0700 when missing or open;
// empty when it is not ours and private (or cannot be made).
QString ownFolder(const QString& settingsFolder)
{
    const QString own = QDir::cleanPath(settingsFolder) + QStringLiteral("/instance");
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

// Whether the process at the other end of a local connection runs as us.
bool isOurs(int connection)
{
    struct ucred peer {};
    socklen_t size = sizeof peer;
    return ::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

QString privateLockPath(const QString& settingsFolder)
{
    if (const QString own = ownFolder(settingsFolder); !own.isEmpty())
        return own + QStringLiteral("/lock");
    if (const QString runtime = runtimeFolder(); !runtime.isEmpty())
        return runtime + '/' + baseName(settingsFolder) + QStringLiteral(".lock");
    return {};
}

// Where the holder listens in the file system; empty where no private
// folder gives a path short enough (the abstract socket still answers).
QString socketPath(const QString& settingsFolder)
{
    if (const QString own = ownFolder(settingsFolder); !own.isEmpty() && fitsASocket(own + QStringLiteral("/socket")))
        return own + QStringLiteral("/socket");
    if (const QString runtime = runtimeFolder(); !runtime.isEmpty())
        return runtime + '/' + baseName(settingsFolder) + QStringLiteral(".socket");
    return {};
}

} // namespace

SingleInstance::SingleInstance(const QString& settingsFolder, QObject* parent)
    : QObject(parent), settingsFolder_(QDir::cleanPath(settingsFolder))
{}

SingleInstance::~SingleInstance()
{
    // The sockets go before the locks are let go: the next holder never
    // finds a live one.
    for (QLocalServer* server : servers_)
        delete server;
    releaseLocks();
}

void SingleInstance::openLocks()
{
    if (opened_)
        return;
    opened_ = true;
    QDir().mkpath(settingsFolder_);
    // Read only: a lock on the folder needs no right to write in it.
    const int folder = ::open(QFile::encodeName(settingsFolder_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0)
        locks_.push_back({settingsFolder_, folder});
    else
        platform::log::error("Halcyonite: cannot open the settings folder " + settingsFolder_.toStdString()
                             + " for the single-instance lock: " + std::strerror(errno));
    if (const QString path = privateLockPath(settingsFolder_); !path.isEmpty()) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0)
            locks_.push_back({path, fd});
        else
            platform::log::error("Halcyonite: cannot open the single-instance lock " + path.toStdString() + ": "
                                 + std::strerror(errno));
    }
    socketPath_ = socketPath(settingsFolder_);
}

SingleInstance::Locks SingleInstance::takeLocks()
{
    openLocks();
    for (Lock& lock : locks_) {
        if (lock.held || lock.waived)
            continue;
        if (::flock(lock.fd, LOCK_EX | LOCK_NB) == 0) {
            lock.held = true;
            continue;
        }
        const int error = errno;
        if (error == EWOULDBLOCK && platform::flockHolder(lock.fd) == platform::FlockHolder::ours)
            return Locks::heldByOurs;
        lock.waived = true;
        platform::log::error("Halcyonite: the single-instance lock on " + lock.path.toStdString()
                             + (error == EWOULDBLOCK ? std::string(" is held by another user's process")
                                                     : std::string(" cannot be taken: ") + std::strerror(error))
                             + "; not waiting for it");
    }
    return std::any_of(locks_.begin(), locks_.end(), [](const Lock& lock) { return lock.held; }) ? Locks::taken
                                                                                                 : Locks::none;
}

void SingleInstance::releaseLocks()
{
    for (const Lock& lock : locks_)
        ::close(lock.fd);
    locks_.clear();
}

SingleInstance::Hold SingleInstance::holdWhileNoneRuns()
{
    switch (takeLocks()) {
    case Locks::taken: return Hold::held;
    case Locks::heldByOurs: return Hold::running;
    case Locks::none: break;
    }
    return Hold::noLock;
}

SingleInstance::Role SingleInstance::claim()
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        switch (takeLocks()) {
        case Locks::taken:
            listen(true);
            platform::becomeSoleWriter();
            return Role::first;
        case Locks::none:
            platform::log::error("Halcyonite: no single-instance lock can be had for " + settingsFolder_.toStdString()
                                 + "; later starts may not find this one");
            listen(false);
            return Role::first;
        case Locks::heldByOurs: break;
        }
        if (askToShow()) {
            releaseLocks();
            return Role::another;
        }
        // The holder is still starting (it takes the lock before it
        // listens), or is on its way out and lets the lock go soon.
        if (waited.elapsed() > answerTimeoutMs) {
            platform::log::error("Halcyonite is already running for " + settingsFolder_.toStdString()
                                 + " but does not answer; this start ends");
            releaseLocks();
            return Role::another;
        }
        QThread::msleep(retryIntervalMs);
    }
}

bool SingleInstance::askToShow()
{
    if (!socketPath_.isEmpty() && askToShow(socketPath_, false))
        return true;
    const QStringList names = platform::listeningAbstractSockets(abstractPrefix(settingsFolder_));
    return std::any_of(names.begin(), names.end(), [this](const QString& name) { return askToShow(name, true); });
}

bool SingleInstance::askToShow(const QString& name, bool abstract)
{
    QLocalSocket socket;
    if (abstract)
        socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    socket.connectToServer(name);
    if (!socket.waitForConnected(answerTimeoutMs))
        return false;
    // Another user may listen at any name (an abstract one, or a file in a
    // folder root made): not ours to ask, nor to defer to.
    if (!isOurs(static_cast<int>(socket.socketDescriptor()))) {
        platform::log::error("Halcyonite: " + name.toStdString() + " is answered by a process of another user");
        return false;
    }
    socket.write(showRequest);
    socket.waitForBytesWritten(answerTimeoutMs);
    // The first instance closes the connection once it has read the
    // request.
    socket.waitForDisconnected(answerTimeoutMs);
    return true;
}

void SingleInstance::listen(bool holdsALock)
{
    // Only a holder of a lock is the only instance: a socket file there is
    // a dead one's, and goes.
    if (holdsALock && !socketPath_.isEmpty()) {
        auto* server = new QLocalServer(this);
        server->setSocketOptions(QLocalServer::UserAccessOption);
        QLocalServer::removeServer(socketPath_);
        if (server->listen(socketPath_))
            serve(server);
        else {
            platform::log::error("Halcyonite: cannot listen for later starts at " + socketPath_.toStdString() + ": "
                                 + server->errorString().toStdString());
            delete server;
        }
    }
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::AbstractNamespaceOption);
    const QString name = abstractPrefix(settingsFolder_)
        + QString::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, QLatin1Char('0'));
    if (server->listen(name))
        serve(server);
    else {
        platform::log::error("Halcyonite: cannot listen for later starts at the abstract socket " + name.toStdString()
                             + ": " + server->errorString().toStdString());
        delete server;
    }
}

void SingleInstance::serve(QLocalServer* server)
{
    servers_.push_back(server);
    connect(server, &QLocalServer::newConnection, this, [this, server] {
        while (QLocalSocket* client = server->nextPendingConnection()) {
            connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
            // Anyone may connect to an abstract socket: only our own
            // starts are heard.
            if (!isOurs(static_cast<int>(client->socketDescriptor()))) {
                client->abort();
                client->deleteLater();
                continue;
            }
            connect(client, &QLocalSocket::readyRead, this, [this, client] {
                // Only the one request exists; anything else is ignored.
                if (!client->canReadLine())
                    return;
                if (client->readLine(64) == showRequest)
                    emit showRequested();
                client->disconnectFromServer();
            });
        }
    });
}

} // namespace halcyonite
