#pragma once
// The last video, ticker and garden states the display manager was asked to
// show. It keeps them so that every rebuild of the desktop windows can apply
// them again and new windows come up complete.

#include "settings/Theme.h"
#include "settings/GardenParameters.h"
#include "settings/TickerParameters.h"
#include "settings/VideoBackgroundParameters.h"

namespace halcyonite {

struct DisplayOverlayStates {
    // Theme and enabled flag of the last video or ticker application.
    Theme theme = Theme::contour;
    VideoBackgroundParameters video;
    bool isEnabled = true;
    TickerParameters ticker;
    bool reduceMotionEnabled = false;
    // The garden's own, applied on a throttle of its own.
    Theme gardenTheme = Theme::contour;
    GardenParameters garden;
    bool gardenEnabled = true;
};

} // namespace halcyonite
