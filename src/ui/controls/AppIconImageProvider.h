#pragma once
// QML's way to the icon tiles: "image://appicon/light" and
// "image://appicon/classic", each drawn at the size the Image asks for (its
// sourceSize), else at the tile's own 512. Nothing is cached: the pictures
// are drawn again on each request, so new artwork shows at once.
//
// The application registers previewUrls() as the Dock-icon style picker's
// previews, and whoever makes a QML engine that shows the picker adds this
// provider to it under providerId. A style whose artwork is missing gets no
// URL, so its tile keeps its symbol.

#include "ui/controls/AppIconImage.h"

#include <QHash>
#include <QQuickImageProvider>
#include <QUrl>

namespace halcyonite::ui {

class AppIconImageProvider : public QQuickImageProvider {
public:
    static constexpr const char* providerId = "appicon";

    explicit AppIconImageProvider(AppIconArtwork artwork = {});

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    // The preview URL of each style whose artwork can be drawn, by raw value.
    static QHash<QString, QUrl> previewUrls(const AppIconArtwork& artwork = {});

private:
    AppIconArtwork artwork_;
};

} // namespace halcyonite::ui
