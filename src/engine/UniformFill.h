#pragma once
// Builds the frame's simulation uniform block from the frame, the display and
// the settings snapshot: time and cursor (or the autopilot's cursor), the
// theme's cursor force and line values, every theme's parameters, the ASCII
// atlas shape and the weather particle budget. The renderer calls fill() once
// per display and frame, after the ASCII and liquid glass engines have
// updated their images, and sends the result as it is.
//
// Enumerations reach the GPU as their case index, switches as 1 or 0 (the
// rain splash switch as 1.0 or 0.0, a float). Every theme's record is copied
// into every frame's block, whatever the theme, so the shaders never see stale
// values after a theme change.
//
// The rows that copy settings read the snapshot alone, and a snapshot never
// changes: they run once per snapshot into a kept block, which each frame
// starts from before the rows that read the frame and the display run. (No
// byte is filled by two rows, so the order between the two kinds does not
// matter, and a frame's rows can write over the last frame's in the kept block
// itself: the block is never copied to be filled.) The kept snapshot is held,
// so its address cannot be reused by another while it is the key.

#include <QPointF>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/UniformSlotTable.h"
#include "render/SimulationUniforms.h"

namespace halcyonite {

struct DisplayContext;
struct FrameContext;
struct SettingsSnapshot;

class UniformFill {
public:
    // The top-left corner of a display in the cursor's global space (points,
    // origin at the top left of the primary display, y down). The cursor is
    // made display-relative with it. An unknown display answers (0, 0).
    using DisplayOriginLookup = std::function<QPointF(std::uint32_t displayID)>;

    explicit UniformFill(DisplayOriginLookup displayOrigin = {});

    // The block, valid until the next fill (copy it to keep it).
    const SimulationUniforms& fill(const FrameContext& frame, const DisplayContext& display,
                                   const ThemeImageMetrics& images = {});

    // The charset whose glyph count is cached (recounted only when it changes).
    const QString& cachedAsciiCharset() const { return cachedAsciiCharset_; }
    std::uint32_t cachedAsciiGlyphCount() const { return cachedAsciiGlyphCount_; }

private:
    CursorInputs cursorInputs(const FrameContext& frame, const DisplayContext& display,
                              const SettingsSnapshot& settings, float time) const;
    AsciiAtlasShape asciiAtlas(const SettingsSnapshot& settings);
    QPointF displayOrigin(std::uint32_t displayID) const;

    using RowFill = void (*)(SimulationUniforms&, const UniformFillInputs&);

    SimulationUniforms zeroTemplate_{};
    std::vector<RowFill> frameRows_;   // the derived rows, in the table's order
    std::vector<RowFill> settingRows_; // the rows that copy settings
    const SettingsSnapshot* copiedFrom_ = nullptr;
    std::shared_ptr<const SettingsSnapshot> copiedSnapshot_;
    SimulationUniforms block_{}; // the settings' rows of copiedFrom_, the last frame's derived rows
    QString cachedAsciiCharset_;
    std::uint32_t cachedAsciiGlyphCount_ = 1;
    DisplayOriginLookup displayOrigin_;
};

} // namespace halcyonite
