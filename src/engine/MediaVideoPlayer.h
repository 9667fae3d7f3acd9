#pragma once
// The video background's player on Qt Multimedia (GStreamer): one media
// player whose frames go to a VideoFrameFeed, and an audio output that
// starts muted.
//
// A playback rate given before the media has loaded does not reach the
// GStreamer pipeline in Qt 6.4 (the player reports it, the movie plays at
// normal speed), so the wanted rate is kept here and handed over once the
// media is loaded.
//
// Main thread only.

#include "engine/VideoPlayer.h"

#include <QMediaPlayer>
#include <QObject>

class QAudioOutput;
class QVideoSink;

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
    QMediaPlayer& mediaPlayer() { return *player_; }

private:
    void mediaStatusChanged(QMediaPlayer::MediaStatus status);

    VideoFrameFeed& feed_;
    QMediaPlayer* player_;
    QAudioOutput* audio_;
    QVideoSink* sink_;
    VideoQualitySettings quality_;
    std::function<void()> endHandler_;
    std::function<void(const QString&)> errorHandler_;
    float wantedRate_ = 1.0f;
    bool mediaLoaded_ = false;
    bool atEnd_ = false;
};

} // namespace halcyonite
