#include "app/SingleInstance.h"

#include "platform/Log.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace halcyonite {

namespace {

const QByteArray showRequest = QByteArrayLiteral("show\n");
constexpr int answerTimeoutMs = 3000;

} // namespace

SingleInstance::SingleInstance(const QString& settingsFolder, QObject* parent)
    : QObject(parent), name_(serverName(settingsFolder))
{}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverName(const QString& settingsFolder)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    // Socket paths are short (108 bytes): the folder is named by its hash.
    const QByteArray hash =
        QCryptographicHash::hash(QDir::cleanPath(settingsFolder).toUtf8(), QCryptographicHash::Sha256).toHex();
    return folder + QStringLiteral("/halcyonite-") + QString::fromLatin1(hash.left(16)) + QStringLiteral(".socket");
}

SingleInstance::Role SingleInstance::claim()
{
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (socket.waitForConnected(answerTimeoutMs)) {
        socket.write(showRequest);
        socket.waitForBytesWritten(answerTimeoutMs);
        // The first instance closes the connection once it has read the
        // request.
        socket.waitForDisconnected(answerTimeoutMs);
        return Role::another;
    }
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name_)) {
        // Nobody answered: the socket is a dead process's.
        QLocalServer::removeServer(name_);
        if (!server_->listen(name_))
            platform::log::error("Halcyonite: cannot listen for later starts: " + server_->errorString().toStdString());
    }
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::readRequests);
    return Role::first;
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
