#pragma once
// Files the user picks in a panel's file dialog (the ASCII picture, the
// liquid glass wallpaper, the background video): what the dialog hands
// back, turned into the plain path a record keeps, the check a picture
// must pass before a record takes it, and the name a panel shows for a
// stored path.
//
// A record keeps the path as the dialog gave it: no copy, no reference.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace halcyonite::ui {

// A local path from a dialog's answer: a file URL (QUrl or its text) or a
// plain path. None for nothing chosen, and for a URL that names no local
// file (a network location cannot be stored as a path).
std::optional<QString> chosenLocalPath(const QVariant& chosen);

// Why the file at `path` cannot serve as a picture, as a sentence for the
// panel; empty when it can: a regular, readable file, no larger than the
// themes' picture loader takes, whose first bytes one of the installed
// image readers knows (ImageFileGuard). The contents decide, not the name:
// a text file called "photo.png" is refused.
QString pictureFileProblem(const QString& path);

// The dialog's filter for pictures: every suffix an installed image reader
// takes, then all files (the contents are checked either way).
QStringList pictureNameFilters();

// The last component of a stored path as written (no percent escapes; a
// trailing slash ignored, as a URL's last component ignores it); empty for
// the empty path.
QString lastPathComponent(const QString& path);

} // namespace halcyonite::ui
