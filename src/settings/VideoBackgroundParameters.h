#pragma once
// The video theme: the user's own video behind the desktop. The frame loop
// compares whole records to push video changes only when something changed.

#include "settings/ThemeOptions.h"

#include <QString>

namespace halcyonite {

struct VideoBackgroundParameters {
    QString filePath; // empty: no video chosen
    float playbackSpeed = 1.0f;
    bool isMuted = true;
    float volume = 0.0f;
    bool loopEnabled = true;
    float dimAmount = 0.0f;
    VideoScaleMode scaleMode = VideoScaleMode::fill;
    VideoQualityPreset qualityPreset = VideoQualityPreset::balanced;

    friend bool operator==(const VideoBackgroundParameters&, const VideoBackgroundParameters&) = default;
};

} // namespace halcyonite
