/*
 * Turns a frame, a display and a settings snapshot into the uniform block the renderer sends. The
 * constructor splits the slot table's row functions into those that copy settings and those that
 * derive values. fill() first works out what a plain copy cannot give (theme time, cursor, force,
 * line values, atlas shape, particle budget), gathers it in UniformFillInputs, then runs the lists
 * over one kept block: the setting rows when the snapshot differs from the last one copied, the
 * derived rows on each call.
 */
#include "engine/UniformFill.h"

#include <algorithm>

#include "engine/FrameContext.h"
#include "engine/ThemeTraits.h"
#include "engine/UniformFillRules.h"
#include "engine/UniformSlotTable.h"
#include "render/DisplayContext.h"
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
    // At dt = 0 the step is 1/120 s, so the divisions below stay finite; at dt = 1/30 it is the
    // frame's own step.
    const float h = std::max(dt, 1.0f / 120.0f);
    const UniformFloat2 q0 = scaled(autopilotCursorPoint(time, speed), width, height);
    const UniformFloat2 q1 = scaled(autopilotCursorPoint(time - h, speed), width, height);
    const UniformFloat2 q2 = scaled(autopilotCursorPoint(time - 2.0f * h, speed), width, height);
    const UniformFloat2 vel0{(q0.x - q1.x) / h, (q0.y - q1.y) / h};
    const UniformFloat2 vel1{(q1.x - q2.x) / h, (q1.y - q2.y) / h};
    // With h = 0.01 and x samples 10, 9 and 8.5 from newest to oldest, the velocities are 100 and
    // 50 and the acceleration is 5000.
    return {q0, vel0, {(vel0.x - vel1.x) / h, (vel0.y - vel1.y) / h}};
}

// How hard the cursor pushes the field: the theme's rule, without or with
// the autopilot. A theme whose cursor sits at the centre pushes nothing.
float cursorForce(const ThemeTraits& traits, const SettingsSnapshot& settings)
{
    if (traits.centresCursor)
        return 0.0f;
    const auto rule = settings.autoPilotEnabled ? traits.autopilotCursorForce : traits.cursorForce;
    return rule ? rule(settings) : 0.0f;
}

const SettingsSnapshot& defaultSettings()
{
    // Static, so its address stays the same from frame to frame and fill() does not copy the
    // defaults again each time.
    static const SettingsSnapshot settings{};
    return settings;
}

} // namespace

UniformFill::UniformFill(DisplayOriginLookup displayOrigin) : displayOrigin_(std::move(displayOrigin))
{
    for (const UniformSlotRow& row : uniformSlotRows())
        (row.source == UniformSource::derived ? frameRows_ : settingRows_).push_back(row.fill);
}

const SimulationUniforms& UniformFill::fill(const FrameContext& frame, const DisplayContext& display,
                                            const ThemeImageMetrics& images)
{
    const SettingsSnapshot& s = frame.settings ? *frame.settings : defaultSettings();
    UniformFillInputs inputs{frame, display, s, images};
    const ThemeTraits& traits = themeTraits(s.theme);
    inputs.time = traits.timeOffset == 0.0f ? frame.time : frame.time + traits.timeOffset;
    inputs.cursor = cursorInputs(frame, display, s, inputs.time);
    inputs.cursorForce = cursorForce(traits, s);
    // Called without a null check, unlike the force rules, so the row of each theme must set
    // lineValues.
    inputs.line = traits.lineValues(s);
    inputs.asciiAtlas = asciiAtlas(s);
    if (s.theme == Theme::weather)
        inputs.particleBudget = weatherParticleBudget(s.weather, display.frameGlobal.height());

    if (&s != copiedFrom_) {
        // Starting from zeros clears fields that no setting row writes; the derived rows below
        // fill theirs again in this same call.
        block_ = zeroTemplate_;
        for (const RowFill row : settingRows_)
            row(block_, inputs);
        copiedFrom_ = &s;
        // Empty when the frame carries no snapshot; the static defaults need no holding.
        copiedSnapshot_ = frame.settings;
    }
    // Each derived row writes all of its fields every frame, so what the
    // last frame left there is overwritten, never read.
    for (const RowFill row : frameRows_)
        row(block_, inputs);
    return block_;
}

CursorInputs UniformFill::cursorInputs(const FrameContext& frame, const DisplayContext& display,
                                       const SettingsSnapshot& s, float time) const
{
    const float width = static_cast<float>(display.frameGlobal.width());
    const float height = static_cast<float>(display.frameGlobal.height());
    CursorInputs cursor;
    if (themeTraits(s.theme).centresCursor) {
        cursor.position = {width / 2.0f, height / 2.0f};
    } else if (!s.autoPilotEnabled) {
        const QPointF origin = displayOrigin(display.id);
        // A pointer at x = 2000 on a display whose origin is x = 1920 lands at 80. Velocity and
        // acceleration need no such shift, as a constant offset drops out of them.
        cursor.position = {frame.cursor.filteredPosition.x() - static_cast<float>(origin.x()),
                           frame.cursor.filteredPosition.y() - static_cast<float>(origin.y())};
        cursor.velocity = {frame.cursor.velocity.x(), frame.cursor.velocity.y()};
        cursor.acceleration = {frame.cursor.acceleration.x(), frame.cursor.acceleration.y()};
    } else if (s.theme == Theme::pulse && s.pulse.centerInAutopilot) {
        cursor.position = {width / 2.0f, height / 2.0f};
    } else {
        cursor = autopilotCursor(time, frame.dt, s.autoPilotSpeed, width, height);
    }
    return cursor;
}

AsciiAtlasShape UniformFill::asciiAtlas(const SettingsSnapshot& s)
{
    if (s.theme != Theme::ascii)
        return {};
    const QString charset = activeAsciiCharset(s.ascii);
    if (charset != cachedAsciiCharset_) {
        cachedAsciiCharset_ = charset;
        // The count is kept beside its charset, so an unchanged charset skips the recount on later
        // frames.
        cachedAsciiGlyphCount_ = std::max<std::uint32_t>(asciiGlyphCount(charset), 1);
    }
    return asciiAtlasShape(cachedAsciiGlyphCount_);
}

QPointF UniformFill::displayOrigin(std::uint32_t displayID) const
{
    return displayOrigin_ ? displayOrigin_(displayID) : QPointF();
}

} // namespace halcyonite
