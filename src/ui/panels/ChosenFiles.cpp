/*
 * Turns a file dialog's answer into a local path, tests whether the file can serve as a picture,
 * and supplies the dialog's filter and the display name. The functions keep no state. The picture
 * test reports its result as a sentence, where an empty string means the file passed, and uses the
 * display name in each message.
 */
#include "ui/panels/ChosenFiles.h"

#include "platform/ImageFileGuard.h"

#include <QFileInfo>
#include <QImageReader>
#include <QUrl>

#include <algorithm>

namespace halcyonite::ui {

std::optional<QString> chosenLocalPath(const QVariant& chosen)
{
    QUrl url;
    if (chosen.typeId() == QMetaType::QUrl) {
        url = chosen.toUrl();
    } else if (chosen.typeId() == QMetaType::QString) {
        const QString text = chosen.toString();
        if (text.isEmpty())
            return std::nullopt;
        // A leading slash settles it even when a colon follows: "/tmp/a:b.png" is a path. A
        // relative "a:b.png" is read as a URL with the scheme "a" and turned down below.
        if (!text.contains(QLatin1Char(':')) || text.startsWith(QLatin1Char('/')))
            return text; // a plain path
        url = QUrl(text);
    } else {
        return std::nullopt;
    }
    if (url.isEmpty() || !url.isLocalFile())
        return std::nullopt;
    const QString path = url.toLocalFile();
    return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
}

QString pictureFileProblem(const QString& path)
{
    const QFileInfo info(path);
    const QString name = lastPathComponent(path);
    // This test comes first because a missing file is also neither a directory nor readable, and
    // would get a misleading message.
    if (!info.exists())
        return QStringLiteral("“%1” is not there any more.").arg(name);
    if (info.isDir())
        return QStringLiteral("“%1” is not a file.").arg(name);
    if (!info.isReadable())
        return QStringLiteral("“%1” cannot be read.").arg(name);
    // The same test the themes' picture loader makes, so a picture taken
    // here is one they draw.
    constexpr std::int64_t cap = platform::ImageFileGuard::defaultSizeCap;
    // A file of exactly the cap passes. The shift by 20 turns bytes into whole units of 1048576,
    // so 10485760 would read as 10.
    if (info.isFile() && info.size() > cap)
        return QStringLiteral("“%1” is larger than %2 MB.").arg(name).arg(cap >> 20);
    if (!platform::ImageFileGuard::checkImageFile(path))
        return QStringLiteral("“%1” is not a picture Halcyonite can read.").arg(name);
    return {};
}

QStringList pictureNameFilters()
{
    QStringList suffixes;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        suffixes << QStringLiteral("*.") + QString::fromLatin1(format);
    // Sorted so that the filter text does not depend on the order in which the readers are listed.
    std::sort(suffixes.begin(), suffixes.end());
    return {QStringLiteral("Pictures (%1)").arg(suffixes.join(QLatin1Char(' '))), QStringLiteral("All files (*)")};
}

QString lastPathComponent(const QString& path)
{
    if (path.isEmpty())
        return {};
    QString trimmed = path;
    // Stopping at one character keeps the root: "///" becomes "/", while "/a/b/" becomes "/a/b"
    // and gives "b".
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    if (trimmed == QLatin1String("/"))
        return trimmed;
    return trimmed.section(QLatin1Char('/'), -1);
}

} // namespace halcyonite::ui
