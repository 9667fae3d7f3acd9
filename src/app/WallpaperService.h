#pragma once
// Sets the plain black picture as the desktop's own on every screen, keeping
// each screen's picture options; for the onboarding guide, which sees the
// one invokable and its result:
//
//   applyBlackWallpaper() → {"url": "file:///…/black-wallpaper.png"}
//                         or {"error": "why not"}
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
#include <QUrl>
#include <QVariantMap>

#include <memory>

namespace halcyonite {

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
    Q_INVOKABLE QVariantMap applyBlackWallpaper();

private:
    std::unique_ptr<platform::DesktopWallpaperClient> client_;
    WallpaperFileWriter fileWriter_;
};

} // namespace halcyonite
