/*
 * Holds what the update dialog shows and turns its buttons into signals. The public show calls go
 * through show(), which replaces every field and then emits changed() once, so listeners read a
 * matching set. accept() and dismiss() both close the dialog, and only an open offer leads on to
 * downloadRequested() or declined(). Hiding clears the shown flag alone; state and texts stay
 * readable afterwards.
 */
#include "app/UpdateDialogModel.h"

namespace halcyonite {

UpdateDialogModel::UpdateDialogModel(QObject* parent) : QObject(parent) {}

void UpdateDialogModel::show(const char* state, QString title, QString message, QString acceptText, QString dismissText)
{
    shown_ = true;
    state_ = QString::fromLatin1(state);
    title_ = std::move(title);
    message_ = std::move(message);
    acceptText_ = std::move(acceptText);
    dismissText_ = std::move(dismissText);
    emit changed();
}

void UpdateDialogModel::showAvailable(const QString& newShortVersion, const QString& currentShortVersion)
{
    show("available", QStringLiteral("A new version of Halcyonite is available"),
         QStringLiteral("Halcyonite %1 is available; you have %2. Download it now? Its signature is checked, and "
                        "the verified file is put in your Updates folder for you to install. The running "
                        "program is not changed.")
             .arg(newShortVersion, currentShortVersion),
         QStringLiteral("Download"), QStringLiteral("Later"));
}

void UpdateDialogModel::showDownloading(const QString& newShortVersion)
{
    show("downloading", QStringLiteral("Downloading Halcyonite %1…").arg(newShortVersion),
         QStringLiteral("The download is kept only when its signature is valid."), QString(), QStringLiteral("Hide"));
}

void UpdateDialogModel::showDownloaded(const QString& newShortVersion, const QString& folder)
{
    show("downloaded", QStringLiteral("Halcyonite %1 is downloaded").arg(newShortVersion),
         QStringLiteral("Its signature is valid. The file is in %1; install it from there and start Halcyonite "
                        "again.")
             .arg(folder),
         QStringLiteral("OK"), QString());
}

void UpdateDialogModel::showUpToDate(const QString& currentShortVersion)
{
    show("upToDate", QStringLiteral("You're up to date!"),
         QStringLiteral("Halcyonite %1 is the newest version available.").arg(currentShortVersion),
         QStringLiteral("OK"), QString());
}

void UpdateDialogModel::showFailed(const QString& error)
{
    show("failed", QStringLiteral("Update failed"), error, QStringLiteral("OK"), QString());
}

void UpdateDialogModel::hide()
{
    // A repeated hide stays silent, so changed() goes out here only when the flag really flips.
    if (!shown_)
        return;
    shown_ = false;
    emit changed();
}

void UpdateDialogModel::accept()
{
    // The state is still "available" after hiding, so without this check a second press would
    // request the download twice.
    if (!shown_)
        return;
    // Read before hide(), whose changed() may run a listener that sets another state. The request
    // goes out after hiding, because its listener may show the dialog again at once and a later
    // hide() would close it.
    const bool offer = state_ == u"available";
    hide();
    if (offer)
        emit downloadRequested();
}

void UpdateDialogModel::dismiss()
{
    if (!shown_)
        return;
    const bool offer = state_ == u"available";
    hide();
    if (offer)
        emit declined();
}

} // namespace halcyonite
