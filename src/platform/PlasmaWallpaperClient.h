#pragma once
// The desktop picture of KDE Plasma, through its shell's desktop scripting
// (org.kde.PlasmaShell.evaluateScript on the session bus). Each desktop (one
// per screen and activity) is a screen here, named by its containment id;
// the picture goes into its image wallpaper's settings and the fill mode it
// had is written back unchanged.
//
// The scripts are fixed text; what varies (the desktop, the picture's URL,
// the options) reaches them only as JSON data, never as script code.

#include "platform/DesktopWallpaperClient.h"

#include <QDBusConnection>
#include <QJsonObject>
#include <QJsonValue>

#include <string_view>

namespace halcyonite::platform {

class PlasmaWallpaperClient : public DesktopWallpaperClient {
public:
    explicit PlasmaWallpaperClient(QDBusConnection bus = QDBusConnection::sessionBus());

    Expected<QStringList> screens() override;
    std::optional<Options> desktopImageOptions(const QString& screen) override;
    Status setDesktopImage(const QString& imagePath, const QString& screen, const Options& options) override;
    // Read from the shell's own settings file (its scripting cannot tell a
    // colour): a desktop whose wallpaper plugin is "org.kde.color".
    std::optional<QColor> solidColor(const QString& screen) override;
    // The image wallpaper's "Image" of the screen's desktop, else of the
    // primary screen's desktop in the current activity; none for a desktop
    // with another wallpaper plugin (a colour, a slideshow). For a
    // wallpaper package (a folder), its largest picture.
    std::optional<QString> desktopPicture(const QString& screen) override;
    // The largest "<width>x<height>.<ext>" in the package's
    // contents/images; none when it holds none.
    static std::optional<QString> packageImage(const QString& package);
    // The same from a given settings file's text.
    static std::optional<QColor> solidColorIn(const QString& appletsrcText, const QString& screen);

private:
    // Runs the script body with `request` bound; the body prints its answer
    // through answer(value).
    Expected<QJsonValue> run(std::string_view body, const QJsonObject& request);

    QDBusConnection bus_;
};

} // namespace halcyonite::platform
