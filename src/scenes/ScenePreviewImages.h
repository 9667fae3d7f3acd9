#pragma once
// The small pictures on scene cards. A saved scene gets a picture of the
// wallpaper as it was drawn when the user saved it; when there is none, a
// placeholder drawn from the scene itself (its tint, its theme's name, and
// for liquid glass its picture and lens). Either is flattened onto a
// 420 x 236 canvas and stored as a JPEG at quality 0.62.
//
// Both run with QImage and QPainter only, so they work off screen and in
// tests without a window.

#include "platform/PropertyListCoding.h"
#include "settings/ScenePayload.h"

#include <QImage>
#include <QString>

#include <optional>

namespace halcyonite {

struct ScenePreviewImages {
    static constexpr int width = 420;
    static constexpr int height = 236;
    // JPEG quality as QImage counts it (0 to 100): the compression factor 0.62.
    static constexpr int jpegQuality = 62;
    // A liquid glass picture larger than this is not opened for a placeholder.
    static constexpr qint64 backgroundImageLimit = 64 * 1024 * 1024;

    static QImage drawPlaceholderPreview(const ScenePayload& payload);

    // Nothing when no image was given or encoding failed. The image is
    // stretched over the whole canvas (its aspect ratio is not kept) and
    // transparent areas come out black.
    static std::optional<platform::Bytes> makePreviewJPEGData(const std::optional<QImage>& image);

    // The detail line under a liquid glass placeholder ("R:0.120 · Lens:circle
    // 0.05"), empty for other themes or when there is nothing to show.
    static QString placeholderDetailText(const ScenePayload& payload);

    // The title: the theme's display name, or "Scene", in capitals.
    static QString placeholderTitle(const ScenePayload& payload);
};

} // namespace halcyonite
