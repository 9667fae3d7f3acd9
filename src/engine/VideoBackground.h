#pragma once
// The rules of the video background: when the user's movie shows, what the
// video and dim layers of every display do, when the one player loads a new
// item, plays, pauses and loops. The display manager calls it on the main
// thread and puts the answer on its windows; the player behind it is a
// VideoPlayer made on first use.
//
//   apply()        every change of theme, enabled flag or video settings,
//                  and again after every rebuild of the windows. Shows the
//                  movie only when the wallpaper is on, the theme is video
//                  and the trimmed path names a regular file. Only a change
//                  of file, quality preset or loop flag loads a new item (and
//                  starts the movie over); speed, volume, mute, dim and
//                  sizing adjust what plays.
//   pause()        the system sleeps: playback stops until the next apply.
//   release()      shutdown: the player goes, and no later apply brings one
//                  back (an apply still queued then would otherwise start a
//                  movie behind windows that are gone).
//
// A movie that is wanted but cannot play is never left to a black desktop
// in silence: problem() says why, as a sentence for the video panel (the
// file is gone or no regular file; the player could not read it or stopped
// reading it). The desktop then keeps the movie's last frame where one was
// shown (the file of the movie playing went away, or broke off): the video
// layer stays up with the player paused. A file that never played shows
// what the video theme shows without a file.

#include "engine/VideoPlayer.h"
#include "settings/Theme.h"
#include "settings/VideoBackgroundParameters.h"

#include <QString>

#include <functional>
#include <memory>

namespace halcyonite {

class VideoBackground {
public:
    using PlayerFactory = std::function<std::unique_ptr<VideoPlayer>()>;

    static constexpr float minimumPlaybackSpeed = 0.2f;
    static constexpr float maximumPlaybackSpeed = 2.0f;
    static constexpr float maximumDimOpacity = 0.9f;
    // A dim layer this faint is not drawn at all.
    static constexpr float dimVisibilityThreshold = 0.001f;

    // What every display's video and dim layers show.
    struct Layers {
        bool videoVisible = false;
        VideoScaleMode scaleMode = VideoScaleMode::fill;
        float dimOpacity = 0.0f;
        bool dimVisible = false;

        friend bool operator==(const Layers&, const Layers&) = default;
    };

    explicit VideoBackground(PlayerFactory makePlayer);

    Layers apply(Theme theme, const VideoBackgroundParameters& video, bool isEnabled);
    // The player reached the end of a looping item.
    void handlePlayerItemEnd();
    // The player cannot play its item (`message`: the framework's words).
    void handlePlayerError(const QString& message);
    void pause();
    void release();

    // The player, once the movie has first been shown; none before and after
    // release().
    VideoPlayer* player() const { return player_.get(); }
    bool activeVideoVisibility() const { return activeVideoVisibility_; }
    float currentPlaybackSpeed() const { return currentPlaybackSpeed_; }
    const QString& loadedVideoPath() const { return loadedVideoPath_; }
    VideoQualityPreset loadedQualityPreset() const { return loadedQualityPreset_; }
    bool loadedLoopEnabled() const { return loadedLoopEnabled_; }
    // Why the wanted movie does not play; empty while it plays or is not
    // wanted.
    QString problem() const { return !wanted_ ? QString() : refusal_.isEmpty() ? playerFailure_ : refusal_; }
    // Called on the main thread whenever problem() changes.
    void setProblemObserver(std::function<void()> observer) { problemObserver_ = std::move(observer); }

private:
    // True when a new item was loaded.
    bool loadVideo(const QString& path, VideoQualityPreset preset, bool loopEnabled);
    // `refusal`: why not, when not.
    bool isPlayable(const QString& path, QString& refusal);

    PlayerFactory makePlayer_;
    std::unique_ptr<VideoPlayer> player_;
    QString loadedVideoPath_; // empty: nothing loaded
    VideoQualityPreset loadedQualityPreset_ = VideoQualityPreset::balanced;
    bool loadedLoopEnabled_ = true;
    bool activeVideoVisibility_ = false;
    float currentPlaybackSpeed_ = 1.0f;
    bool released_ = false;
    QString refusedVideoPath_; // the file last refused, said once in the log
    bool wanted_ = false;      // the last apply wanted the movie
    QString refusal_;          // the wanted file is refused before it plays
    QString playerFailure_;    // the loaded item stopped or never started
    std::function<void()> problemObserver_;

    void setProblem(bool wanted, QString refusal, QString playerFailure);
};

} // namespace halcyonite
