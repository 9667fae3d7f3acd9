#pragma once
// Sets the plain black picture as the desktop's own on every screen, keeping
// each screen's picture options; for the onboarding guide, which sees the
// one invokable and its result:
//
//   applyBlackWallpaper() → {"url": "file:///…/black-wallpaper.png"}
//                         or {"error": "why not"}
//
// The first screen that refuses ends the run; screens set before it keep the
// black picture, and the file stays. Main thread only.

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
    Q_INVOKABLE QVariantMap applyBlackWallpaper();

private:
    std::unique_ptr<platform::DesktopWallpaperClient> client_;
    WallpaperFileWriter fileWriter_;
};

} // namespace halcyonite
