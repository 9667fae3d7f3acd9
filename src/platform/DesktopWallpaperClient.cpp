/*
 * Chooses which client object talks to the running desktop, and supplies the empty answers a
 * client keeps if it overrides neither picture query. forThisSession reads the session's
 * environment variable and hands it to forDesktop, which builds a new client that the caller owns.
 * Nothing is stored here, so each call decides afresh.
 */
#include "platform/DesktopWallpaperClient.h"

#include "platform/GSettingsWallpaperClient.h"
#include "platform/PlasmaWallpaperClient.h"
#include "platform/XRootWallpaperClient.h"
#include "platform/XfconfWallpaperClient.h"

#include <QUrl>

namespace halcyonite::platform {

std::optional<QColor> DesktopWallpaperClient::solidColor(const QString&)
{
    // The X root window's background, and any desktop not known here, has
    // no colour setting to read.
    return std::nullopt;
}

std::optional<QString> DesktopWallpaperClient::desktopPicture(const QString&)
{
    // The X root window's background is a pixmap, not a file.
    return std::nullopt;
}

std::optional<QString> DesktopWallpaperClient::localFile(const QString& urlOrPath)
{
    if (urlOrPath.startsWith(QLatin1Char('/')))
        return urlOrPath;
    const QUrl url(urlOrPath);
    if (!url.isLocalFile() || url.toLocalFile().isEmpty())
        return std::nullopt;
    return url.toLocalFile();
}

std::unique_ptr<DesktopWallpaperClient> DesktopWallpaperClient::forDesktop(const QString& currentDesktop)
{
    // The first recognised entry wins: "ubuntu:GNOME" matches nothing on its first pass and gets
    // the GNOME client on its second. Upper-casing makes the match ignore case.
    for (const QString& name : currentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QString desktop = name.trimmed().toUpper();
        if (desktop == QLatin1String("GNOME") || desktop == QLatin1String("UNITY") || desktop == QLatin1String("BUDGIE")
            || desktop == QLatin1String("PANTHEON"))
            return std::make_unique<GSettingsWallpaperClient>(GSettingsWallpaperClient::gnome);
        if (desktop == QLatin1String("X-CINNAMON") || desktop == QLatin1String("CINNAMON"))
            return std::make_unique<GSettingsWallpaperClient>(GSettingsWallpaperClient::cinnamon);
        if (desktop == QLatin1String("MATE"))
            return std::make_unique<GSettingsWallpaperClient>(GSettingsWallpaperClient::mate);
        if (desktop == QLatin1String("KDE"))
            return std::make_unique<PlasmaWallpaperClient>();
        if (desktop == QLatin1String("XFCE"))
            return std::make_unique<XfconfWallpaperClient>();
    }
    // An empty or unset variable splits into no entries and lands here too, so callers never get
    // null.
    return std::make_unique<XRootWallpaperClient>();
}

std::unique_ptr<DesktopWallpaperClient> DesktopWallpaperClient::forThisSession()
{
    return forDesktop(qEnvironmentVariable("XDG_CURRENT_DESKTOP"));
}

} // namespace halcyonite::platform
