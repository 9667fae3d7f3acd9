#pragma once
// The application icon as pictures: each style's artwork cut into the rounded
// icon tile, and the plain application icon for when a style's artwork is
// missing. The tile is what the taskbar and window switcher show and what the
// Dock-icon style picker previews.
//
// The tile of side 512: a transparent square; the artwork scaled into the
// square inset by 50 on every side (412 by 412), cut to a rounded rectangle
// of corner radius 82 and copied there at full opacity, so the corners stay
// clear. Other sides scale all three measures, so small icons are drawn from
// the artwork itself rather than shrunk from the large tile.
//
// Artwork may be SVG (drawn at the size needed) or any image format Qt
// reads; a missing or unreadable file gives no picture.

#include "settings/AppOptions.h"

#include <QIcon>
#include <QImage>
#include <QString>

#include <optional>

namespace halcyonite::ui {

// Where the artwork is read from; tests point a path elsewhere.
struct AppIconArtwork {
    QString light = QStringLiteral(":/icons/Halcyonite-Light.svg");
    QString classic = QStringLiteral(":/icons/Halcyonite-Classic.svg");
    QString plain = QStringLiteral(":/icons/AppIcon.svg");

    const QString& of(TaskbarIconStyle style) const { return style == TaskbarIconStyle::classic ? classic : light; }
};

inline constexpr int appIconTileSide = 512;
inline constexpr int appIconTileInset = 50;
inline constexpr int appIconTileRadius = 82;

// The artwork at `path` cut into the tile of `side` pixels.
std::optional<QImage> appIconTile(const QString& path, int side = appIconTileSide);

// The light style's tile; nothing when its artwork is missing or unreadable.
std::optional<QImage> makeAppIconImage(const AppIconArtwork& artwork = {});

// The picture a style wears at `side` pixels: its tile, else the plain
// application icon as it is drawn (not cut into a tile), else nothing.
std::optional<QImage> taskbarIconImage(TaskbarIconStyle style, int side = appIconTileSide,
                                       const AppIconArtwork& artwork = {});

// taskbarIconImage at the sizes desktops ask a window for; a null icon when
// there is nothing to show.
QIcon taskbarIcon(TaskbarIconStyle style, const AppIconArtwork& artwork = {});

} // namespace halcyonite::ui
