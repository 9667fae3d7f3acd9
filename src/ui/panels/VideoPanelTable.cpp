/*
 * Describes the video panel's controls as constant data in three groups that always show: the
 * sliders, the switches with the sizing choice, and the quality choice. Rows are bound to settings
 * fields by id, so VideoPanelModel has no part in reading or writing them.
 */
#include "ui/panels/FieldPanelTables.h"

#include "ui/panels/SharedPanelTables.h"

namespace halcyonite::ui {

namespace {

using B = PanelBinding;
using S = ShowWhen;

// "Dim Amount" stops at 0.9: the video is never darkened away from here.
constexpr PanelRow videoSliders[] = {
    slider("Playback Speed", B::field("videoPlaybackSpeed"), 0.2, 2, "%.2fx",
           "Controls how fast your background video plays."),
    slider("Volume", B::field("videoVolume"), 0, 1, "%.2f"),
    slider("Dim Amount", B::field("videoDimAmount"), 0, 0.9, "%.2f",
           "Darkens video to keep desktop icons and overlays readable."),
};

constexpr PanelRow videoSwitches[] = {
    toggle("Mute Audio", B::field("videoMuted"), {"Keep wallpaper playback silent", switchAccent}),
    toggle("Loop Playback", B::field("videoLoopEnabled"), {"Restart when the clip reaches the end", switchAccent}),
    choice("Sizing", B::field("videoScaleMode"), "VideoScaleSegmentedControl"),
};

constexpr PanelRow videoQuality[] = {
    choice("Quality", B::field("videoQualityPreset"), "VideoQualitySegmentedControl"),
};

// ThemePanelModel picks a group by number, so the order matters: 0 is the sliders, 1 the switches,
// 2 the quality. Add new groups at the end or adjust the numbers used in QML.
constexpr PanelGroup videoGroups[] = {
    {2, 12, videoSliders, S::always()},
    {3, 12, videoSwitches, S::always()},
    {1, 8, videoQuality, S::always()},
};

} // namespace

const PanelTable videoPanelTable{"video", videoGroups};

} // namespace halcyonite::ui
