#include "engine/VideoBackground.h"

#include "platform/Log.h"
#include "platform/MediaFileGuard.h"

#include <algorithm>

namespace halcyonite {

VideoBackground::VideoBackground(PlayerFactory makePlayer) : makePlayer_(std::move(makePlayer)) {}

// A refused file leaves the wallpaper without its movie: said once per path,
// as the pictures of other themes say it, not at every settings change.
bool VideoBackground::isPlayable(const QString& path)
{
    const platform::Status playable = platform::MediaFileGuard::checkPlayable(path);
    if (playable.ok()) {
        refusedVideoPath_.clear();
        return true;
    }
    if (path != refusedVideoPath_)
        platform::log::info("Video background not shown: " + playable.error());
    refusedVideoPath_ = path;
    return false;
}

VideoBackground::Layers VideoBackground::apply(FluidTheme theme, const VideoBackgroundParameters& video,
                                               bool isEnabled)
{
    const QString path = video.filePath.trimmed();
    const bool wanted = !released_ && isEnabled && theme == FluidTheme::video && !path.isEmpty();
    const bool show = wanted && isPlayable(path);

    Layers layers;
    layers.videoVisible = show;
    layers.scaleMode = video.scaleMode;
    layers.dimOpacity = std::clamp(video.dimAmount, 0.0f, maximumDimOpacity);
    layers.dimVisible = show && layers.dimOpacity > dimVisibilityThreshold;

    if (!show) {
        activeVideoVisibility_ = false;
        if (player_)
            player_->pause();
        return layers;
    }

    loadVideo(path, video.qualityPreset, video.loopEnabled);
    if (video.isMuted) {
        player_->setMuted(true);
        player_->setVolume(0.0f);
    } else {
        player_->setMuted(false);
        player_->setVolume(std::clamp(video.volume, 0.0f, 1.0f));
    }
    currentPlaybackSpeed_ = std::clamp(video.playbackSpeed, minimumPlaybackSpeed, maximumPlaybackSpeed);
    player_->play(currentPlaybackSpeed_);
    activeVideoVisibility_ = true;
    return layers;
}

void VideoBackground::loadVideo(const QString& path, VideoQualityPreset preset, bool loopEnabled)
{
    if (player_ && loadedVideoPath_ == path && loadedQualityPreset_ == preset && loadedLoopEnabled_ == loopEnabled)
        return;
    if (!player_)
        player_ = makePlayer_();
    player_->load(path, videoQualitySettings(preset));
    loadedVideoPath_ = path;
    loadedQualityPreset_ = preset;
    loadedLoopEnabled_ = loopEnabled;
    // Without looping the player stops on the last frame and stays there.
    player_->setEndHandler(loopEnabled ? std::function<void()>([this] { handlePlayerItemEnd(); })
                                       : std::function<void()>());
}

void VideoBackground::handlePlayerItemEnd()
{
    if (!activeVideoVisibility_ || !player_)
        return;
    player_->seekToStart();
    player_->play(currentPlaybackSpeed_);
}

void VideoBackground::pause()
{
    activeVideoVisibility_ = false;
    if (player_)
        player_->pause();
}

void VideoBackground::release()
{
    released_ = true;
    activeVideoVisibility_ = false;
    if (player_) {
        player_->pause();
        player_->setEndHandler({});
    }
    player_.reset();
    loadedVideoPath_.clear();
}

} // namespace halcyonite
