/*
 * Holds the constant per-theme traits: flags, a time offset, and functions that work out cursor
 * force and line values from a settings snapshot. The table stores the functions, not their
 * results, so a settings change shows at the next call without touching a row. Several themes
 * share a function, and some borrow the contour settings, so changing one of those affects more
 * than the contour theme.
 */
#include "engine/ThemeTraits.h"

#include "engine/UniformFillRules.h"
#include "settings/SettingsSnapshot.h"

#include <algorithm>
#include <array>

namespace halcyonite {

namespace {

using S = SettingsSnapshot;

float liquidGlassResponse(const S& s)
{
    return s.liquidGlass.cursorResponse;
}
// With assist switched off the autopilot's cursor has no force, while the user's own cursor keeps
// its response.
float liquidGlassAssist(const S& s)
{
    return s.liquidGlass.autopilotAssist ? s.liquidGlass.cursorResponse : 0.0f;
}
// Scales the contour force by wave height: an amplitude of 1 gives 0.9 of it, and an amplitude of
// 0 still leaves 0.2.
float tideForce(const S& s)
{
    return s.contour.cursorForce * (0.7f * s.tide.waveAmplitude + 0.2f);
}
float contourForce(const S& s)
{
    return s.contour.cursorForce;
}
// For contour and smoke, whose real cursor pushes but whose autopilot cursor does not.
float noForce(const S&)
{
    return 0.0f;
}
float magnetism(const S& s)
{
    return s.magnetic.cursorMagnetism;
}
float glyphMotion(const S& s)
{
    return s.glyph.motionInfluence;
}
float asciiMotion(const S& s)
{
    return s.ascii.motionInfluence;
}
float pulseResponse(const S& s)
{
    return s.pulse.cursorResponse;
}
float netInfluence(const S& s)
{
    return s.net.cursorInfluence;
}

// Reduce motion damps the field harder where a theme stirs it.
LineValues contourLines(const S& s)
{
    // The 5.0 is a floor, not a replacement: with reduced motion a damping of 3 becomes 5, while 7
    // stays 7.
    return {s.reduceMotionEnabled ? std::max(s.contour.damping, 5.0f) : s.contour.damping, s.contour.lineDensity,
            s.contour.lineWidth};
}
LineValues smokeLines(const S& s)
{
    // Softness 0.5 gives 2.25, or 5 with reduced motion, as 3 is under the floor; softness 1 gives
    // 4.5, or 6. Density and width are the contour theme's settings.
    return {s.reduceMotionEnabled ? std::max(s.smoke.softness * 6.0f, 5.0f) : s.smoke.softness * 4.5f,
            s.contour.lineDensity, s.contour.lineWidth};
}
LineValues liquidGlassLines(const S&)
{
    return {3.0f, 0.85f, 0.9f};
}
LineValues spaceLines(const S&)
{
    return {2.8f, 1.0f, 1.0f};
}
LineValues mathLines(const S& s)
{
    // The floor takes over below a thickness of 0.15: 0.1 would give 0.2 and is raised to 0.3.
    return {2.6f, 1.0f, std::max(2.0f * s.math.thickness, 0.3f)};
}
LineValues helixLines(const S& s)
{
    // The first instance sets the width for all. The empty check must come first, as front() on an
    // empty list is undefined; 0.88 equals a strand thickness of 0.22.
    return {2.2f, 1.0f,
            s.helix.instances.empty() ? 0.88f : std::max(4.0f * s.helix.instances.front().strandThickness, 0.3f)};
}
LineValues neonLines(const S&)
{
    return {3.4f, 0.8f, 1.0f};
}
LineValues tideLines(const S& s)
{
    // A shoreline damping of 0.5 gives 3.6, which reduced motion raises to 4.6; at 1 it is 5.8
    // either way.
    const float damping = s.tide.shorelineDamping * 4.4f + 1.4f;
    return {s.reduceMotionEnabled ? std::max(damping, 4.6f) : damping, tideLineDensity(s.tide),
            std::max(s.tide.waveAmplitude * 0.28f + 0.72f + s.tide.foamPersistence * 0.2f, 0.35f)};
}

// In the order of Theme. Columns: ignoresCursor, centresCursor,
// throttlesIdleCursor, fineGrid, pacesItself, restsOnceDrawn, timeOffset,
// cursorForce, autopilotCursorForce, lineValues.
constexpr std::array<ThemeTraits, caseCount<Theme>()> kTraits{{
    {Theme::ticker, true, false, false, false, false, true, 0.0f, nullptr, nullptr, contourLines},
    {Theme::weather, true, true, false, false, true, false, 0.0f, nullptr, nullptr, contourLines},
    {Theme::math, false, false, false, true, false, false, 0.0f, nullptr, nullptr, mathLines},
    {Theme::helix, false, false, false, true, false, false, 0.0f, nullptr, nullptr, helixLines},
    {Theme::garden, false, false, false, false, false, true, 0.0f, nullptr, nullptr, contourLines},
    {Theme::space, false, false, false, false, false, false, 0.0f, nullptr, nullptr, spaceLines},
    {Theme::liquidGlass, false, false, false, false, false, false, 0.0f, liquidGlassResponse, liquidGlassAssist,
     liquidGlassLines},
    // The tide starts two minutes into its cycle, where both swells are up.
    {Theme::tide, true, false, false, false, false, false, 120.0f, tideForce, tideForce, tideLines},
    {Theme::neon, true, true, false, false, false, false, 0.0f, nullptr, nullptr, neonLines},
    {Theme::contour, false, false, true, false, false, false, 0.0f, contourForce, noForce, contourLines},
    {Theme::smoke, false, false, false, false, false, false, 0.0f, contourForce, noForce, smokeLines},
    {Theme::magnetic, false, false, true, false, false, false, 0.0f, magnetism, magnetism, contourLines},
    {Theme::glyphs, false, false, true, false, false, false, 0.0f, glyphMotion, glyphMotion, contourLines},
    {Theme::ascii, false, false, false, false, false, false, 0.0f, asciiMotion, asciiMotion, contourLines},
    {Theme::pulse, false, false, false, false, false, false, 0.0f, pulseResponse, pulseResponse, contourLines},
    {Theme::net, false, false, true, false, false, false, 0.0f, netInfluence, netInfluence, contourLines},
    {Theme::video, false, false, false, false, false, true, 0.0f, nullptr, nullptr, contourLines},
}};

constexpr bool rowsFollowThemeOrder()
{
    // Compares each row's theme with its position, because themeTraits() trusts the position
    // alone. A missing row leaves a zero-filled one at the end, which fails as well.
    for (std::size_t i = 0; i < kTraits.size(); ++i)
        if (caseIndex(kTraits[i].theme) != i)
            return false;
    return true;
}
static_assert(rowsFollowThemeOrder(), "one row per theme, in the order of Theme");

} // namespace

// Returns a reference into the constant table, valid for the whole run.
const ThemeTraits& themeTraits(Theme theme)
{
    return kTraits[caseIndex(theme)];
}

} // namespace halcyonite
