#pragma once
// One running Halcyonite per settings folder. The first process takes a lock
// and listens on a local socket; a later start finds the lock taken, asks the
// holder through the socket to bring its main window up, and ends without
// touching any setting — so starting the application again from a launcher
// is how a user reopens it.
//
// Both live in "instance" in the settings folder, made 0700 and checked to be
// ours, so every start over one settings folder meets the same lock whatever
// its environment: one from cron, su or ssh has no XDG_RUNTIME_DIR, or
// another, and would never see a lock kept there. Never a shared folder such
// as /tmp, where another user could answer in our place and keep us from
// starting. The answering process's user is checked on the connection too,
// before a start defers to it. Only where the settings folder gives no such
// folder (it cannot be written) does the user's runtime folder stand in,
// when it is ours and private; and only where the socket's path would be too
// long for a socket does the socket alone go there.
//
// The lock (flock) decides who runs: two starts at one moment leave one
// instance, and only the holder of the lock ever removes a socket (one left
// by a killed process), so a live instance's socket is never taken away. The
// holder is also the one writer of the application's own folders
// (platform/SoleWriter.h).

#include <QObject>
#include <QString>

class QLocalServer;

namespace halcyonite {

class SingleInstance : public QObject {
    Q_OBJECT

public:
    enum class Role { first, another };

    explicit SingleInstance(const QString& settingsFolder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The folder private to this user that holds the lock for a settings
    // folder (made when it is the settings folder's own); empty when there
    // is none.
    static QString privateFolder(const QString& settingsFolder);
    // The socket's path for a settings folder; empty without a private
    // folder.
    static QString serverName(const QString& settingsFolder);

    enum class Hold { held, running, noLock };
    // Takes the lock without listening, for a command that writes the
    // settings while no instance runs: `running` while a start holds it or
    // an instance runs, `noLock` when no lock can be had. Held until this
    // object goes.
    Hold holdWhileNoneRuns();

    // Becomes the running instance, or — when one of ours already runs —
    // asks it to show its window and reports another. A socket left behind
    // by a process that died is taken over.
    Role claim();

signals:
    // Another start asked for the main window.
    void showRequested();

private:
    enum class Answer { shown, foreignPeer, none };
    Answer askToShow();
    bool openLock();
    void listen();
    void readRequests();

    QString settingsFolder_;
    QString name_;
    int lock_ = -1;
    QLocalServer* server_ = nullptr;
};

} // namespace halcyonite
