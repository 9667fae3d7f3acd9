#include "engine/MediaVideoPlayer.h"

#include "engine/VideoFrameFeed.h"
#include "platform/Log.h"

#include <QAudioOutput>
#include <QUrl>
#include <QVideoSink>

namespace halcyonite {

MediaVideoPlayer::MediaVideoPlayer(VideoFrameFeed& feed, QObject* parent)
    : QObject(parent),
      feed_(feed),
      player_(new QMediaPlayer(this)),
      audio_(new QAudioOutput(this)),
      sink_(new QVideoSink(this))
{
    audio_->setMuted(true);
    audio_->setVolume(0.0f);
    player_->setAudioOutput(audio_);
    player_->setVideoSink(sink_);
    // A frame still queued when this player goes reaches the feed, which
    // outlives it.
    connect(sink_, &QVideoSink::videoFrameChanged, &feed_,
            [feed = &feed_](const QVideoFrame& frame) { feed->present(frame); });
    connect(player_, &QMediaPlayer::mediaStatusChanged, this, &MediaVideoPlayer::mediaStatusChanged);
    connect(player_, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error, const QString& message) {
        platform::log::error("Halcyonite: video background cannot play: " + message.toStdString());
        if (errorHandler_) {
            const std::function<void(const QString&)> handler = errorHandler_;
            handler(message.isEmpty() ? QStringLiteral("the media framework cannot read it") : message);
        }
    });
}

MediaVideoPlayer::~MediaVideoPlayer()
{
    // Nothing may call back into an owner that is going away.
    endHandler_ = nullptr;
    errorHandler_ = nullptr;
    disconnect(player_, nullptr, this, nullptr);
    player_->stop();
}

void MediaVideoPlayer::load(const QString& path, const VideoQualitySettings& quality)
{
    quality_ = quality;
    feed_.setMaximumResolution(quality.maximumResolution);
    mediaLoaded_ = false;
    atEnd_ = false;
    // A fresh pipeline runs at normal speed; the wanted rate follows once
    // the media has loaded, and only then does it differ from this.
    player_->setPlaybackRate(1.0);
    player_->setSource(QUrl::fromLocalFile(path));
}

void MediaVideoPlayer::play(float rate)
{
    wantedRate_ = rate;
    if (mediaLoaded_)
        player_->setPlaybackRate(rate);
    // At the end of an item that does not loop the movie stays on its last
    // frame; playing again would start it over.
    if (!atEnd_)
        player_->play();
}

void MediaVideoPlayer::pause()
{
    player_->pause();
}

void MediaVideoPlayer::seekToStart()
{
    atEnd_ = false;
    player_->setPosition(0);
}

void MediaVideoPlayer::setMuted(bool muted)
{
    audio_->setMuted(muted);
}

void MediaVideoPlayer::setVolume(float volume)
{
    audio_->setVolume(volume);
}

void MediaVideoPlayer::setEndHandler(std::function<void()> handler)
{
    endHandler_ = std::move(handler);
}

void MediaVideoPlayer::setErrorHandler(std::function<void(const QString&)> handler)
{
    errorHandler_ = std::move(handler);
}

double MediaVideoPlayer::position() const
{
    return static_cast<double>(player_->position()) / 1000.0;
}

bool MediaVideoPlayer::isPlaying() const
{
    return player_->playbackState() == QMediaPlayer::PlayingState;
}

void MediaVideoPlayer::mediaStatusChanged(QMediaPlayer::MediaStatus status)
{
    switch (status) {
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferedMedia:
        if (!mediaLoaded_) {
            mediaLoaded_ = true;
            player_->setPlaybackRate(wantedRate_);
        }
        break;
    case QMediaPlayer::EndOfMedia:
        atEnd_ = true;
        if (endHandler_) {
            // The handler may replace itself.
            const std::function<void()> handler = endHandler_;
            handler();
        }
        break;
    default: break;
    }
}

} // namespace halcyonite
