#pragma once
// One running Halcyonite per settings folder. The first process listens on a
// local socket named after its settings folder (in the user's runtime
// folder, readable by the user alone); a later start finds it there, asks it
// to bring its main window up, and ends without touching any setting — so
// starting the application again from a launcher is how a user reopens it.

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

    // The socket's path for a settings folder.
    static QString serverName(const QString& settingsFolder);

    // Becomes the running instance, or — when one already runs — asks it to
    // show its window and reports another. A socket left behind by a process
    // that died is taken over.
    Role claim();

signals:
    // Another start asked for the main window.
    void showRequested();

private:
    void readRequests();

    QString name_;
    QLocalServer* server_ = nullptr;
};

} // namespace halcyonite
