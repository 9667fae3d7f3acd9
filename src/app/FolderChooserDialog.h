#pragma once
// The folders page's "choose folders" dialog: Qt's own file dialog in
// folder mode with its lists set to take several folders at once (Ctrl for
// more, Shift for a range), since the desktop's dialogs choose one folder
// only. Modal; the chosen folders as local file URLs, none when cancelled.

#include <QList>
#include <QString>
#include <QUrl>

namespace halcyonite {

QList<QUrl> chooseFoldersInDialog(const QString& message, const QString& acceptLabel);

} // namespace halcyonite
