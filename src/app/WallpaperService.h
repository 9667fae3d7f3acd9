#pragma once
// Sets the plain black picture as the desktop's own on every screen, keeping
// each screen's picture options; for the onboarding guide's wallpaper step:
//
//   apply()               → file:///…/black-wallpaper.png, or why not
//   applyBlackWallpaper() → the same as a record a script reads, the
//                           failure logged: {url, error}
//
// The first screen that refuses ends the run; screens set before it keep the
// black picture, and the file stays.
//
// It also sets a picture the user chose (the liquid glass wallpaper) on
// every screen, each keeping its options; there a refusing screen is only
// skipped, since the choice stands whatever the desktop makes of it.
// Main thread only.

#include "app/WallpaperFileWriter.h"
#include "platform/DesktopWallpaperClient.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

namespace halcyonite {

// What setting the black picture came to: the picture's URL when it was
// set, else why not.
struct BlackWallpaperResult {
    Q_GADGET
    Q_PROPERTY(QString url MEMBER url)
    Q_PROPERTY(QString error MEMBER error)

public:
    QString url;
    QString error;
};

class WallpaperService : public QObject {
    Q_OBJECT

public:
    // client: null means the one for this session.
    explicit WallpaperService(std::unique_ptr<platform::DesktopWallpaperClient> client = {},
                              WallpaperFileWriter fileWriter = WallpaperFileWriter(), QObject* parent = nullptr);
    ~WallpaperService() override;

    platform::Expected<QUrl> apply();
    // How many screens took the picture (0 when the desktop cannot be asked).
    int setPictureOnEveryScreen(const QString& path);
    Q_INVOKABLE halcyonite::BlackWallpaperResult applyBlackWallpaper();

private:
    std::unique_ptr<platform::DesktopWallpaperClient> client_;
    WallpaperFileWriter fileWriter_;
};

} // namespace halcyonite
