#pragma once
// One display as the engine sees it. Frames are in the screens' global space:
// points, origin at the bottom-left corner of the primary display, y growing
// upwards. The display manager fills one per screen; the preview fills one of
// its own under the reserved identifier.

#include <QRectF>

#include <cstdint>

namespace halcyonite {

struct EdgeInsets {
    double top = 0.0;
    double left = 0.0;
    double bottom = 0.0;
    double right = 0.0;

    friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

struct GridSize {
    std::uint32_t columns = 0;
    std::uint32_t rows = 0;

    friend bool operator==(const GridSize&, const GridSize&) = default;
};

struct DisplayContext {
    // The main window's preview keeps its field resources under this key.
    static constexpr std::uint32_t previewDisplayID = 0xFFFFFFFEu;

    std::uint32_t id = 0;
    QRectF frameGlobal;        // the screen's frame
    QRectF visibleFrameGlobal; // without panels and docks
    EdgeInsets safeInsets;
    double scale = 1.0; // device pixels per point
    GridSize gridSize;  // simulation cells

    // Exact, field by field: QRectF's own == is fuzzy, and a context that
    // moved by a fraction of a point must still count as changed.
    friend bool operator==(const DisplayContext& a, const DisplayContext& b)
    {
        return a.id == b.id && sameRect(a.frameGlobal, b.frameGlobal)
            && sameRect(a.visibleFrameGlobal, b.visibleFrameGlobal) && a.safeInsets == b.safeInsets
            && a.scale == b.scale && a.gridSize == b.gridSize;
    }

private:
    static bool sameRect(const QRectF& a, const QRectF& b)
    {
        return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
    }
};

} // namespace halcyonite
