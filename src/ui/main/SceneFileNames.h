#pragma once
// The names of scene exchange files as the export and import dialogs hand
// them over: an export path always ends in one lower-case ".hyx", and an
// import keeps only the chosen files that are scene files.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

namespace halcyonite::ui::SceneFileNames {

// Every trailing ".hyx" (any letter case) removed, then ".hyx" appended:
// "Dawn.HYX.hyx" → "Dawn.hyx", "a.txt" → "a.txt.hyx".
QString exportPath(const QString& chosenPath);

// The local files among `urls` whose extension is "hyx" in any letter case,
// in the dialog's order, as the paths' bytes (a name that is not valid UTF-8
// stays the file it names).
QList<QByteArray> sceneFiles(const QList<QUrl>& urls);

} // namespace halcyonite::ui::SceneFileNames
