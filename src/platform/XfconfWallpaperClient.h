#pragma once
// The desktop picture of Xfce, through xfconf on the session bus
// (org.xfce.Xfconf), where the desktop keeps one picture per monitor and
// workspace in its channel "xfce4-desktop":
//
//   /backdrop/screen0/monitorHDMI-1/workspace0/last-image    the picture's path
//   /backdrop/screen0/monitorHDMI-1/workspace0/image-style   how it is laid out
//
// Each such group with a picture is a screen here, named by its property
// prefix; the picture's path is written and the image style it had is
// written back unchanged. The desktop follows the channel as it changes.

#include "platform/DesktopWallpaperClient.h"

#include <QDBusConnection>
#include <QVariant>

namespace halcyonite::platform {

class XfconfWallpaperClient : public DesktopWallpaperClient {
public:
    explicit XfconfWallpaperClient(QDBusConnection bus = QDBusConnection::sessionBus());

    Expected<QStringList> screens() override;
    std::optional<Options> desktopImageOptions(const QString& screen) override;
    Status setDesktopImage(const QString& imagePath, const QString& screen, const Options& options) override;
    // A monitor and workspace whose "image-style" is 0 (no picture) shows
    // its "rgba1" colour (four doubles, 0...1).
    std::optional<QColor> solidColor(const QString& screen) override;
    // The screen's "last-image", else the main screen's (the primary
    // monitor on the workspace the desktop shows), else the first one
    // shown; none where "image-style" is 0.
    std::optional<QString> desktopPicture(const QString& screen) override;

    // The screen value of a monitor (by its output name) and workspace.
    static QString screenFor(const QString& monitor, int workspace);

private:
    Expected<QVariantMap> backdropProperties();
    QString mainScreen(const QVariantMap& properties);
    // The property's value; none when the channel has no such property.
    Expected<std::optional<QVariant>> property(const QString& name);
    Status setProperty(const QString& name, const QVariant& value);
    Expected<bool> namesAScreen(const QString& screen);

    QDBusConnection bus_;
};

} // namespace halcyonite::platform
