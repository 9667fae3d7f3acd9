#pragma once
// The one movie player behind the video background, as the background's
// rules drive it (VideoBackground). The real one plays through Qt
// Multimedia (MediaVideoPlayer); tests put a recording stand-in in its place.
//
// Main thread only.

#include "engine/VideoQualityPresets.h"

#include <QString>

#include <functional>

namespace halcyonite {

class VideoPlayer {
public:
    virtual ~VideoPlayer() = default;

    // Replaces the current item by the file (an existing regular file),
    // positioned at its start and not playing until play(). The quality
    // settings go with the new item.
    virtual void load(const QString& path, const VideoQualitySettings& quality) = 0;
    // Starts or resumes playback at `rate` (1.0 is normal speed).
    virtual void play(float rate) = 0;
    virtual void pause() = 0;
    virtual void seekToStart() = 0;
    virtual void setMuted(bool muted) = 0;
    // 0 ... 1.
    virtual void setVolume(float volume) = 0;
    // Called when the item has played to its end; none: the player simply
    // stays on the last frame.
    virtual void setEndHandler(std::function<void()> handler) = 0;
    // Called with the media framework's words when the item cannot be
    // played (it cannot be read, or stopped being readable while playing);
    // none: nothing is called.
    virtual void setErrorHandler(std::function<void(const QString&)> handler) = 0;

    // Where playback stands in the item, in seconds.
    virtual double position() const = 0;
    virtual bool isPlaying() const = 0;
};

} // namespace halcyonite
