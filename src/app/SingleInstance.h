#pragma once
// One running Halcyonite per settings folder. The first process takes the
// locks and listens; a later start finds a lock held by a process of ours,
// asks the holder through a local socket to bring its main window up, and
// ends without touching any setting — so starting the application again
// from a launcher is how a user reopens it.
//
// The lock every start over one settings folder meets, whatever its
// environment and whether or not it may write there, is a flock on the
// settings folder itself, opened for reading only: a start from cron, su or
// ssh has no XDG_RUNTIME_DIR, or another, and a settings folder on a
// read-only mount (or whose "instance" another user made) holds no lock
// file of ours. Anyone who may read the folder may take that lock too, so a
// lock only other users' processes hold is not waited for
// (platform/FlockHolder.h); for that case the holder also locks "instance"
// in the settings folder, made 0700 and checked to be ours, or where there
// is no such folder, a lock in the user's runtime folder when it is ours and
// private. Never a shared folder such as /tmp.
//
// The holder listens at "instance/socket" (or, where that path would not fit
// a socket address, in the runtime folder) and at an abstract socket, which
// needs no folder and no short path: named after the settings folder and
// the user, with a random part no other user can take first, and found by
// a later start in the kernel's list (platform/AbstractSocketNames.h). The
// answering process's user is checked on the connection before a start
// defers to it.
//
// The lock decides who runs: starts at one moment leave one instance, and
// only a holder of a lock ever removes a socket file (one left by a killed
// process), so a live instance's socket is never taken away. The holder is
// also the one writer of the application's own folders
// (platform/SoleWriter.h).

#include <QObject>
#include <QString>

#include <vector>

class QLocalServer;

namespace halcyonite {

class SingleInstance : public QObject {
    Q_OBJECT

public:
    enum class Role { first, another };

    explicit SingleInstance(const QString& settingsFolder, QObject* parent = nullptr);
    ~SingleInstance() override;

    enum class Hold { held, running, noLock };
    // Takes the locks without listening, for a command that writes the
    // settings while no instance runs: `running` while a start holds one or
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
    struct Lock {
        QString path;
        int fd = -1;
        bool held = false;
        // Held by other users' processes only, or not lockable here.
        bool waived = false;
    };
    enum class Locks { taken, heldByOurs, none };
    void openLocks();
    Locks takeLocks();
    void releaseLocks();
    bool askToShow();
    bool askToShow(const QString& name, bool abstract);
    void listen(bool holdsALock);
    void serve(QLocalServer* server);

    QString settingsFolder_;
    bool opened_ = false;
    std::vector<Lock> locks_;
    QString socketPath_;
    std::vector<QLocalServer*> servers_;
};

} // namespace halcyonite
