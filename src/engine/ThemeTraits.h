#pragma once
// How the engine treats each theme outside its draw, one row a theme: what
// the frame loop does with the cursor and the frame pace, how fine the
// field's grid runs, and how the uniform fill works out the theme's cursor
// force and line values. (What the renderer draws is ThemeDrawTable's; the
// theme's default controls and forced autopilot are ThemeControlValues'.)

#include "engine/UniformFillRules.h"
#include "settings/Theme.h"

namespace halcyonite {

struct SettingsSnapshot;

struct ThemeTraits {
    Theme theme;
    // Frames carry no cursor: the theme does not follow the pointer.
    bool ignoresCursor = false;
    // The block's cursor sits at the display's centre and pushes nothing.
    bool centresCursor = false;
    // A resting pointer is polled only now and then.
    bool throttlesIdleCursor = false;
    // The curve themes spend their frame on their curves; the field behind
    // them runs on a coarser grid.
    bool fineGrid = false;
    // Keeps its own frame pace on any power and never samples the pointer.
    bool pacesItself = false;
    // Its picture changes only with its surfaces: once drawn, it rests. So
    // do the themes whose pictures are the desktop window's own layers (the
    // engine only clears under them): a clear and a present at every tick
    // under a playing video cost as much as the video.
    bool restsOnceDrawn = false;
    // Seconds the theme's clock runs ahead of the frame's.
    float timeOffset = 0.0f;
    // How hard the cursor pushes the field, without and with the autopilot;
    // null pushes nothing.
    float (*cursorForce)(const SettingsSnapshot& settings) = nullptr;
    float (*autopilotCursorForce)(const SettingsSnapshot& settings) = nullptr;
    // The field's damping and the drawn lines' density and width.
    LineValues (*lineValues)(const SettingsSnapshot& settings) = nullptr;
};

const ThemeTraits& themeTraits(Theme theme);

} // namespace halcyonite
