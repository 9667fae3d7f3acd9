#pragma once
// The weather panel's controls, group by group, in the order the panel
// places them: the "Match Live Weather" card, the wind cards, then the five
// effects, each under its collapsible header — Rain (its sliders, the
// "Splashes" card, the splash sliders), Snow, Clouds, Lightning, Sun. The
// status line, the lock note and the reset row are WeatherPanel.qml's own.
//
// While live weather runs it owns the weather values: the wind and the
// Snow, Clouds, Lightning and Sun effects are locked whole; Rain keeps its
// header open-able but locks its switch and its four sliders, and leaves
// the splash controls free (live weather never sets them).

#include "ui/panels/PanelTable.h"

namespace halcyonite::ui {

extern const PanelTable weatherPanelTable;

// The groups by place, for the panel's QML and its tests.
namespace weather_groups {
inline constexpr int liveSync = 0;
inline constexpr int wind = 1;
inline constexpr int rain = 2; // header over rain, splashToggle, splashSliders
inline constexpr int splashToggle = 3;
inline constexpr int splashSliders = 4;
inline constexpr int snow = 5;   // header over snow and its second grid
inline constexpr int clouds = 7; // header over the sliders and the colour
inline constexpr int lightning = 9;
inline constexpr int sun = 10; // header over position, colour and sliders
} // namespace weather_groups

} // namespace halcyonite::ui
