#include "engine/UniformFill.h"

#include <algorithm>
#include <array>

#include "engine/DisplayContext.h"
#include "engine/FrameContext.h"
#include "engine/UniformFillRules.h"
#include "engine/UniformSlotTable.h"
#include "settings/SettingsSnapshot.h"
#include "themes/AsciiCharset.h"

namespace halcyonite {

namespace {

UniformFloat2 scaled(AutopilotPoint point, float width, float height)
{
    return {point.x * width, point.y * height};
}


// The autopilot cursor and its first two derivatives, by finite differences
// over a step of at least 1/120 s so a tiny frame step cannot blow them up.
CursorInputs autopilotCursor(float time, float dt, float speed, float width, float height)
{
    const float h = std::max(dt, 1.0f / 120.0f);
    const UniformFloat2 q0 = scaled(autopilotCursorPoint(time, speed), width, height);
    const UniformFloat2 q1 = scaled(autopilotCursorPoint(time - h, speed), width, height);
    const UniformFloat2 q2 = scaled(autopilotCursorPoint(time - 2.0f * h, speed), width, height);
    const UniformFloat2 vel0{(q0.x - q1.x) / h, (q0.y - q1.y) / h};
    const UniformFloat2 vel1{(q1.x - q2.x) / h, (q1.y - q2.y) / h};
    return {q0, vel0, {(vel0.x - vel1.x) / h, (vel0.y - vel1.y) / h}};
}

// How hard the cursor pushes the field, per theme, without and with autopilot.
struct CursorForceRule {
    FluidTheme theme;
    float (*manual)(const SettingsSnapshot&);
    float (*autopilot)(const SettingsSnapshot&);
};

float liquidGlassAssist(const SettingsSnapshot& s)
{
    return s.liquidGlass.autopilotAssist ? s.liquidGlass.cursorResponse : 0.0f;
}
float tideForce(const SettingsSnapshot& s)
{
    return s.contour.cursorForce * (0.7f * s.tide.waveAmplitude + 0.2f);
}
float noForce(const SettingsSnapshot&)
{
    return 0.0f;
}

constexpr std::array kCursorForceRules{
    CursorForceRule{FluidTheme::liquidGlass, [](const SettingsSnapshot& s) { return s.liquidGlass.cursorResponse; },
                    liquidGlassAssist},
    CursorForceRule{FluidTheme::tide, tideForce, tideForce},
    CursorForceRule{FluidTheme::contour, [](const SettingsSnapshot& s) { return s.contour.cursorForce; }, noForce},
    CursorForceRule{FluidTheme::smoke, [](const SettingsSnapshot& s) { return s.contour.cursorForce; }, noForce},
    CursorForceRule{FluidTheme::magnetic, [](const SettingsSnapshot& s) { return s.magnetic.cursorMagnetism; },
                    [](const SettingsSnapshot& s) { return s.magnetic.cursorMagnetism; }},
    CursorForceRule{FluidTheme::glyphs, [](const SettingsSnapshot& s) { return s.glyph.motionInfluence; },
                    [](const SettingsSnapshot& s) { return s.glyph.motionInfluence; }},
    CursorForceRule{FluidTheme::ascii, [](const SettingsSnapshot& s) { return s.ascii.motionInfluence; },
                    [](const SettingsSnapshot& s) { return s.ascii.motionInfluence; }},
    CursorForceRule{FluidTheme::pulse, [](const SettingsSnapshot& s) { return s.pulse.cursorResponse; },
                    [](const SettingsSnapshot& s) { return s.pulse.cursorResponse; }},
    CursorForceRule{FluidTheme::net, [](const SettingsSnapshot& s) { return s.net.cursorInfluence; },
                    [](const SettingsSnapshot& s) { return s.net.cursorInfluence; }},
};

float cursorForce(const SettingsSnapshot& settings)
{
    for (const CursorForceRule& rule : kCursorForceRules) {
        if (rule.theme == settings.theme)
            return settings.autoPilotEnabled ? rule.autopilot(settings) : rule.manual(settings);
    }
    return 0.0f;
}


// The field's damping and the drawn lines' density and width, per theme.
// Reduce motion damps the field harder where a theme stirs it.
LineValues lineValues(const SettingsSnapshot& s)
{
    const bool calm = s.reduceMotionEnabled;
    switch (s.theme) {
    case FluidTheme::smoke:
        return {calm ? std::max(s.smoke.softness * 6.0f, 5.0f) : s.smoke.softness * 4.5f, s.contour.lineDensity,
                s.contour.lineWidth};
    case FluidTheme::liquidGlass:
        return {3.0f, 0.85f, 0.9f};
    case FluidTheme::space:
        return {2.8f, 1.0f, 1.0f};
    case FluidTheme::math:
        return {2.6f, 1.0f, std::max(2.0f * s.math.thickness, 0.3f)};
    case FluidTheme::helix:
        return {2.2f, 1.0f,
                s.helix.instances.empty() ? 0.88f : std::max(4.0f * s.helix.instances.front().strandThickness, 0.3f)};
    case FluidTheme::neon:
        return {3.4f, 0.8f, 1.0f};
    case FluidTheme::tide: {
        const float damping = s.tide.shorelineDamping * 4.4f + 1.4f;
        return {calm ? std::max(damping, 4.6f) : damping, tideLineDensity(s.tide),
                std::max(s.tide.waveAmplitude * 0.28f + 0.72f + s.tide.foamPersistence * 0.2f, 0.35f)};
    }
    default:
        return {calm ? std::max(s.contour.damping, 5.0f) : s.contour.damping, s.contour.lineDensity,
                s.contour.lineWidth};
    }
}

const SettingsSnapshot& defaultSettings()
{
    static const SettingsSnapshot settings{};
    return settings;
}

} // namespace

UniformFill::UniformFill(DisplayOriginLookup displayOrigin)
    : displayOrigin_(std::move(displayOrigin))
{
}

SimulationUniforms UniformFill::fill(const FrameContext& frame, const DisplayContext& display,
                                     const ThemeImageMetrics& images)
{
    const SettingsSnapshot& s = frame.settings ? *frame.settings : defaultSettings();
    UniformFillInputs inputs{frame, display, s, images};
    // The tide starts two minutes into its cycle, where both swells are up.
    inputs.time = s.theme == FluidTheme::tide ? frame.time + 120.0f : frame.time;
    inputs.cursor = cursorInputs(frame, display, s, inputs.time);
    inputs.cursorForce = (s.theme == FluidTheme::weather || s.theme == FluidTheme::neon) ? 0.0f : cursorForce(s);
    inputs.line = lineValues(s);
    inputs.asciiAtlas = asciiAtlas(s);
    if (s.theme == FluidTheme::weather)
        inputs.particleBudget = weatherParticleBudget(s.weather, display.frameGlobal.height());

    SimulationUniforms block = zeroTemplate_;
    for (const UniformSlotRow& row : uniformSlotRows())
        row.fill(block, inputs);
    return block;
}

CursorInputs UniformFill::cursorInputs(const FrameContext& frame, const DisplayContext& display,
                                       const SettingsSnapshot& s, float time) const
{
    const float width = static_cast<float>(display.frameGlobal.width());
    const float height = static_cast<float>(display.frameGlobal.height());
    CursorInputs cursor;
    if (s.theme == FluidTheme::weather || s.theme == FluidTheme::neon) {
        cursor.position = {width / 2.0f, height / 2.0f};
    } else if (!s.autoPilotEnabled) {
        const QPointF origin = displayOrigin(display.id);
        cursor.position = {frame.cursor.filteredPosition.x() - static_cast<float>(origin.x()),
                           frame.cursor.filteredPosition.y() - static_cast<float>(origin.y())};
        cursor.velocity = {frame.cursor.velocity.x(), frame.cursor.velocity.y()};
        cursor.acceleration = {frame.cursor.acceleration.x(), frame.cursor.acceleration.y()};
    } else if (s.theme == FluidTheme::pulse && s.pulse.centerInAutopilot) {
        cursor.position = {width / 2.0f, height / 2.0f};
    } else {
        cursor = autopilotCursor(time, frame.dt, s.autoPilotSpeed, width, height);
    }
    return cursor;
}

AsciiAtlasShape UniformFill::asciiAtlas(const SettingsSnapshot& s)
{
    if (s.theme != FluidTheme::ascii)
        return {};
    const QString charset = activeAsciiCharset(s.ascii);
    if (charset != cachedAsciiCharset_) {
        cachedAsciiCharset_ = charset;
        cachedAsciiGlyphCount_ = std::max<std::uint32_t>(asciiGlyphCount(charset), 1);
    }
    return asciiAtlasShape(cachedAsciiGlyphCount_);
}

QPointF UniformFill::displayOrigin(std::uint32_t displayID) const
{
    return displayOrigin_ ? displayOrigin_(displayID) : QPointF();
}

} // namespace halcyonite
