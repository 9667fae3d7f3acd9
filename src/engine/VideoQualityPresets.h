#pragma once
// What each video quality preset asks of the player.
//
// The numbers are those a streaming player would use. Our GStreamer player
// plays local files, where peak bit rate and forward buffer have nothing to
// act on: they are recorded with the loaded item and otherwise unused. The
// maximum resolution is honoured: frames larger than it are scaled down
// before they reach the desktop windows' textures.

#include "settings/ThemeOptions.h"

#include <QSize>

#include <cstdint>

namespace halcyonite {

struct VideoQualitySettings {
    std::int64_t peakBitRate = 0;       // bits/s
    double forwardBufferDuration = 0.0; // s
    QSize maximumResolution;            // pixels

    friend bool operator==(const VideoQualitySettings&, const VideoQualitySettings&) = default;
};

VideoQualitySettings videoQualitySettings(VideoQualityPreset preset);

} // namespace halcyonite
