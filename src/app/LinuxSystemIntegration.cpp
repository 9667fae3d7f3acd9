#include "app/LinuxSystemIntegration.h"

#include "app/LaunchAtLogin.h"
#include "app/MainWindow.h"
#include "platform/FontCatalog.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QIcon>
#include <QWindow>

namespace halcyonite {

FontRegistration registerFontFile(const QString& family, const QString& file)
{
    if (platform::FontCatalog::find(family))
        return FontRegistration::alreadyInstalled;
    if (!QFile::exists(file) || QFontDatabase::addApplicationFont(file) < 0)
        return FontRegistration::unavailable;
    return FontRegistration::registered;
}

void applyTaskbarIconStyle(TaskbarIconStyle style, const ui::AppIconArtwork& artwork)
{
    const QIcon icon = ui::taskbarIcon(style, artwork);
    if (icon.isNull())
        return;
    const qint64 previous = QGuiApplication::windowIcon().cacheKey();
    QGuiApplication::setWindowIcon(icon);
    // An open window keeps the application icon it was given as its own, so
    // a second change would pass it by: the windows still wearing the
    // previous one take the new one here.
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->icon().cacheKey() == previous)
            window->setIcon(icon);
}

void LinuxSystemIntegration::registerBundledFonts()
{
    // Failures are silent: the views then draw in the desktop's own face.
    registerFontFile(QString::fromLatin1(bundledFontFamily), QString::fromLatin1(bundledFont));
}

void LinuxSystemIntegration::setShowsInTaskbar(bool shown)
{
    showsInTaskbar_ = shown;
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (auto* mainWindow = qobject_cast<MainWindow*>(window))
            mainWindow->setShowsInTaskbar(shown);
}

void LinuxSystemIntegration::applyTaskbarIconStyle(TaskbarIconStyle style)
{
    halcyonite::applyTaskbarIconStyle(style, artwork_);
}

void LinuxSystemIntegration::syncLaunchAtLogin(bool enabled)
{
    auto item = platform::AutostartEntry::mainApplication();
    halcyonite::syncLaunchAtLogin(item, enabled);
}

} // namespace halcyonite
