#include "engine/VideoBackground.h"

#include "engine/VideoFileProbe.h"
#include "platform/Log.h"
#include "platform/MediaFileGuard.h"

#include <algorithm>

namespace halcyonite {

VideoBackground::VideoBackground(PlayerFactory makePlayer) : makePlayer_(std::move(makePlayer)) {}

// A refused file leaves the wallpaper without its movie: said once per path,
// as the pictures of other themes say it, not at every settings change.
bool VideoBackground::isPlayable(const QString& path, QString& refusal)
{
    const platform::Status playable = platform::MediaFileGuard::checkPlayable(path);
    if (playable.ok()) {
        refusedVideoPath_.clear();
        return true;
    }
    refusal = QString::fromStdString(playable.error());
    if (path != refusedVideoPath_)
        platform::log::info("Video background not shown: " + playable.error());
    refusedVideoPath_ = path;
    return false;
}

VideoBackground::Layers VideoBackground::apply(Theme theme, const VideoBackgroundParameters& video, bool isEnabled)
{
    const QString path = video.filePath.trimmed();
    const bool wanted = !released_ && isEnabled && theme == Theme::video && !path.isEmpty();
    QString refusal;
    const bool show = wanted && isPlayable(path, refusal);
    // The movie of this very file was shown and its file went away: its last
    // frame stays rather than a black desktop.
    const bool keepsLastFrame = wanted && !show && player_ && loadedVideoPath_ == path;

    Layers layers;
    layers.videoVisible = show || keepsLastFrame;
    layers.scaleMode = video.scaleMode;
    layers.dimOpacity = std::clamp(video.dimAmount, 0.0f, maximumDimOpacity);
    layers.dimVisible = layers.videoVisible && layers.dimOpacity > dimVisibilityThreshold;

    if (!show) {
        activeVideoVisibility_ = false;
        if (player_)
            player_->pause();
        setProblem(wanted,
                   wanted ? QStringLiteral("The video cannot be played: %1.").arg(VideoFileProbe::clause(refusal))
                          : QString(),
                   playerFailure_);
        return layers;
    }

    // A new item starts without the old one's failure.
    const bool loaded = loadVideo(path, video.qualityPreset, video.loopEnabled);
    setProblem(true, QString(), loaded ? QString() : playerFailure_);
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

bool VideoBackground::loadVideo(const QString& path, VideoQualityPreset preset, bool loopEnabled)
{
    if (player_ && loadedVideoPath_ == path && loadedQualityPreset_ == preset && loadedLoopEnabled_ == loopEnabled)
        return false;
    if (!player_)
        player_ = makePlayer_();
    player_->load(path, videoQualitySettings(preset));
    player_->setErrorHandler([this](const QString& message) { handlePlayerError(message); });
    loadedVideoPath_ = path;
    loadedQualityPreset_ = preset;
    loadedLoopEnabled_ = loopEnabled;
    // Without looping the player stops on the last frame and stays there.
    player_->setEndHandler(loopEnabled ? std::function<void()>([this] { handlePlayerItemEnd(); })
                                       : std::function<void()>());
    return true;
}

void VideoBackground::handlePlayerItemEnd()
{
    if (!activeVideoVisibility_ || !player_)
        return;
    player_->seekToStart();
    player_->play(currentPlaybackSpeed_);
}

void VideoBackground::handlePlayerError(const QString& message)
{
    // The layers stay as they are: the last frame shown, if any, stays up.
    setProblem(wanted_, refusal_,
               QStringLiteral("The video stopped playing: %1.").arg(VideoFileProbe::clause(message)));
}

void VideoBackground::setProblem(bool wanted, QString refusal, QString playerFailure)
{
    const QString before = problem();
    wanted_ = wanted;
    refusal_ = std::move(refusal);
    playerFailure_ = std::move(playerFailure);
    if (problem() != before && problemObserver_)
        problemObserver_();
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
        player_->setErrorHandler({});
    }
    player_.reset();
    loadedVideoPath_.clear();
}

} // namespace halcyonite
