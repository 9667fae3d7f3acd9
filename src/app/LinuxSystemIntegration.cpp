#include "app/LinuxSystemIntegration.h"

#include "app/LaunchAtLogin.h"
#include "app/MainWindow.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QIcon>

namespace halcyonite {

void LinuxSystemIntegration::registerBundledFonts()
{
    if (QFile::exists(bundledFont))
        QFontDatabase::addApplicationFont(bundledFont);
}

void LinuxSystemIntegration::setShowsInTaskbar(bool shown)
{
    showsInTaskbar_ = shown;
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (auto* mainWindow = qobject_cast<MainWindow*>(window))
            mainWindow->setShowsInTaskbar(shown);
}

void LinuxSystemIntegration::applyDockIconStyle(AppDockIconStyle style)
{
    // The style's own artwork first, then the plain application icon; when
    // neither is shipped the icon stays as it is.
    const char* artwork = style == AppDockIconStyle::classic ? ":/icons/Halcyonite-Classic.png"
                                                              : ":/icons/Halcyonite-Light.png";
    for (const char* path : {artwork, ":/icons/AppIcon.png"}) {
        if (QFile::exists(path)) {
            QGuiApplication::setWindowIcon(QIcon(path));
            return;
        }
    }
}

void LinuxSystemIntegration::syncLaunchAtLogin(bool enabled)
{
    auto item = platform::LoginItem::mainApplication();
    halcyonite::syncLaunchAtLogin(item, enabled);
}

} // namespace halcyonite
