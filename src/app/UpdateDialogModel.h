#pragma once
// What the update dialog shows, and what its two buttons mean, for each
// moment of an update cycle the user sees:
//
//   available    a newer version is listed   [Download] [Later]
//   downloading  it is being fetched/checked  (no action)   [Hide]
//   downloaded   it is in the Updates folder  [OK]
//   upToDate     nothing newer (manual check) [OK]
//   failed       the error (manual check, or after Download)  [OK]
//
// The dialog window only lays these out; the update component sets the
// state and listens to downloadRequested and dismissed.

#include <QObject>
#include <QString>

namespace halcyonite {

class UpdateDialogModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(QString acceptText READ acceptText NOTIFY changed)
    Q_PROPERTY(QString dismissText READ dismissText NOTIFY changed)
public:
    explicit UpdateDialogModel(QObject* parent = nullptr);

    bool shown() const { return shown_; }
    QString state() const { return state_; }
    QString title() const { return title_; }
    QString message() const { return message_; }
    // Empty: the dialog has no such button.
    QString acceptText() const { return acceptText_; }
    QString dismissText() const { return dismissText_; }

    void showAvailable(const QString& newShortVersion, const QString& currentShortVersion);
    void showDownloading(const QString& newShortVersion);
    void showDownloaded(const QString& newShortVersion, const QString& folder);
    void showUpToDate(const QString& currentShortVersion);
    void showFailed(const QString& error);
    void hide();

    // The default button: Download when an update is offered, else closes.
    Q_INVOKABLE void accept();
    // Later, Hide or closing the window.
    Q_INVOKABLE void dismiss();

signals:
    void changed();
    void downloadRequested();
    // The user closed an offer without downloading it.
    void declined();

private:
    void show(const char* state, QString title, QString message, QString acceptText, QString dismissText);

    bool shown_ = false;
    QString state_;
    QString title_, message_, acceptText_, dismissText_;
};

} // namespace halcyonite
