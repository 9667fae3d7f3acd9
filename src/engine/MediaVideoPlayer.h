#pragma once
// The video background's player on Qt Multimedia (GStreamer): one media
// player whose frames go to a VideoFrameFeed, and an audio output that
// starts muted.
//
// The media player, its audio output and its video sink live on a thread of
// their own. Qt Multimedia's GStreamer sink starts on a new movie only once
// the thread its video sink lives on has answered, and gives up after a
// second ("Failed to start video surface due to main thread blocked"); the
// main thread is busy for longer than that whenever the windows are built or
// synced, above all at start. The player's thread does nothing else, so it
// always answers. Calls are passed to it in order; what the player reports
// (playing or not, the position, the end, an error) comes back to the main
// thread, and position() and isPlaying() give the last report.
//
// A playback rate given before the media has loaded does not reach the
// GStreamer pipeline in Qt 6.4 (the player reports it, the movie plays at
// normal speed), so the wanted rate is kept and handed over once the media
// is loaded.
//
// Main thread only.

#include "engine/VideoPlayer.h"

#include <QObject>
#include <QThread>

#include <functional>

namespace halcyonite {

class VideoFrameFeed;

class MediaVideoPlayer : public QObject, public VideoPlayer {
    Q_OBJECT

public:
    explicit MediaVideoPlayer(VideoFrameFeed& feed, QObject* parent = nullptr);
    ~MediaVideoPlayer() override;

    void load(const QString& path, const VideoQualitySettings& quality) override;
    void play(float rate) override;
    void pause() override;
    void seekToStart() override;
    void setMuted(bool muted) override;
    void setVolume(float volume) override;
    void setEndHandler(std::function<void()> handler) override;
    void setErrorHandler(std::function<void(const QString&)> handler) override;
    double position() const override;
    bool isPlaying() const override;

    // The settings of the loaded item, as recorded.
    const VideoQualitySettings& quality() const { return quality_; }

private:
    class Pipeline;

    // Runs `call` on the player's thread, after every call passed before it.
    void post(std::function<void(Pipeline&)> call);
    void reachedEnd();
    void failed(const QString& message);

    VideoFrameFeed& feed_;
    QThread thread_;
    Pipeline* pipeline_; // lives on thread_
    VideoQualitySettings quality_;
    std::function<void()> endHandler_;
    std::function<void(const QString&)> errorHandler_;
    double position_ = 0.0;
    bool playing_ = false;
};

} // namespace halcyonite
