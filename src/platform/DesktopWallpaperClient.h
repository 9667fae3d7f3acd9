#pragma once
// The desktop's own picture behind our wallpaper windows: which screens have
// one, their picture options, and setting a new picture file while keeping
// each screen's options (fit, fill, span...). Which desktop answers depends
// on the session:
//
//   GNOME, Unity, Budgie, Pantheon   GSettings org.gnome.desktop.background
//   Cinnamon                         GSettings org.cinnamon.desktop.background
//   MATE                             GSettings org.mate.background
//   KDE Plasma                       the shell's desktop scripting, per desktop
//   Xfce                             xfconf, per monitor and workspace
//   anything else on X               the X root window's background
//
// The GSettings desktops keep one picture for all monitors: they list one
// screen. Main thread only.

#include "platform/Expected.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace halcyonite::platform {

class DesktopWallpaperClient {
public:
    using Options = QVariantMap;

    virtual ~DesktopWallpaperClient() = default;

    // Fails when the desktop cannot be asked (its service or the X server
    // is not there), so that setting no screen never passes for success.
    virtual Expected<QStringList> screens() = 0;
    // None for a value that names no screen.
    virtual std::optional<Options> desktopImageOptions(const QString& screen) = 0;
    // A value that names no screen is skipped without error.
    virtual Status setDesktopImage(const QString& imagePath, const QString& screen, const Options& options) = 0;

    // The plain colour the desktop shows on the screen instead of a
    // picture; none while it shows a picture, or when it cannot tell. The
    // screen's own setting comes first, else the first usable one (a
    // screen value of "" takes that one).
    virtual std::optional<QColor> solidColor(const QString& screen);
    // The path of the picture the desktop shows on the screen, as the
    // desktop names it: none while it is set to show no picture (a plain
    // colour), or when it cannot tell. The screen's own setting comes first,
    // else the main screen's (a screen value of "" takes that one). The
    // path is only data: whether it names a picture is the caller's check.
    virtual std::optional<QString> desktopPicture(const QString& screen);

    // The file a desktop's picture setting names: a file URL, or a plain
    // absolute path as some tools write it; none for anything else.
    static std::optional<QString> localFile(const QString& urlOrPath);

    // For $XDG_CURRENT_DESKTOP's value (a colon-separated list, most
    // specific first).
    static std::unique_ptr<DesktopWallpaperClient> forDesktop(const QString& currentDesktop);
    static std::unique_ptr<DesktopWallpaperClient> forThisSession();
};

} // namespace halcyonite::platform
