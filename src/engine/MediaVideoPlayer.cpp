#include "engine/MediaVideoPlayer.h"

#include "engine/VideoFrameFeed.h"
#include "platform/Log.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoSink>

namespace halcyonite {

// The media player and what it owns, on the player's thread. Made there by
// the first call passed to it, so the video sink belongs to that thread.
class MediaVideoPlayer::Pipeline : public QObject {
public:
    explicit Pipeline(MediaVideoPlayer& owner) : owner_(owner) {}

    void make(VideoFrameFeed& feed)
    {
        player_ = new QMediaPlayer(this);
        audio_ = new QAudioOutput(this);
        sink_ = new QVideoSink(this);
        audio_->setMuted(true);
        audio_->setVolume(0.0f);
        player_->setAudioOutput(audio_);
        player_->setVideoSink(sink_);
        // A frame still queued when this player goes reaches the feed, which
        // outlives it.
        connect(sink_, &QVideoSink::videoFrameChanged, &feed,
                [feed = &feed](const QVideoFrame& frame) { feed->present(frame); });
        connect(player_, &QMediaPlayer::mediaStatusChanged, this, &Pipeline::mediaStatusChanged);
        // The reports go to the owner's thread; `owner_` is only touched there,
        // and the owner waits for this thread before it goes.
        connect(player_, &QMediaPlayer::playbackStateChanged, &owner_, [owner = &owner_](QMediaPlayer::PlaybackState state) {
            owner->playing_ = state == QMediaPlayer::PlayingState;
        });
        connect(player_, &QMediaPlayer::positionChanged, &owner_,
                [owner = &owner_](qint64 milliseconds) { owner->position_ = static_cast<double>(milliseconds) / 1000.0; });
        connect(player_, &QMediaPlayer::errorOccurred, &owner_,
                [owner = &owner_](QMediaPlayer::Error, const QString& message) { owner->failed(message); });
    }

    void load(const QString& path)
    {
        mediaLoaded_ = false;
        atEnd_ = false;
        // A fresh pipeline runs at normal speed; the wanted rate follows once
        // the media has loaded, and only then does it differ from this.
        player_->setPlaybackRate(1.0);
        player_->setSource(QUrl::fromLocalFile(path));
    }

    void play(float rate)
    {
        wantedRate_ = rate;
        if (mediaLoaded_)
            player_->setPlaybackRate(rate);
        // At the end of an item that does not loop the movie stays on its
        // last frame; playing again would start it over.
        if (!atEnd_)
            player_->play();
    }

    void seekToStart()
    {
        atEnd_ = false;
        player_->setPosition(0);
    }

    void stop()
    {
        disconnect(player_, nullptr, nullptr, nullptr);
        player_->stop();
    }

    QMediaPlayer* player_ = nullptr;
    QAudioOutput* audio_ = nullptr;

private:
    void mediaStatusChanged(QMediaPlayer::MediaStatus status)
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
            QMetaObject::invokeMethod(&owner_, [owner = &owner_] { owner->reachedEnd(); }, Qt::QueuedConnection);
            break;
        default: break;
        }
    }

    MediaVideoPlayer& owner_;
    QVideoSink* sink_ = nullptr;
    float wantedRate_ = 1.0f;
    bool mediaLoaded_ = false;
    bool atEnd_ = false;
};

MediaVideoPlayer::MediaVideoPlayer(VideoFrameFeed& feed, QObject* parent)
    : QObject(parent), feed_(feed), pipeline_(new Pipeline(*this))
{
    thread_.setObjectName(QStringLiteral("video player"));
    pipeline_->moveToThread(&thread_);
    thread_.start();
    post([feed = &feed_](Pipeline& pipeline) { pipeline.make(*feed); });
}

MediaVideoPlayer::~MediaVideoPlayer()
{
    // Nothing may call back into an owner that is going away.
    endHandler_ = nullptr;
    errorHandler_ = nullptr;
    // The thread deletes what it made as it finishes.
    post([](Pipeline& pipeline) {
        pipeline.stop();
        pipeline.deleteLater();
        QThread::currentThread()->quit();
    });
    thread_.wait();
}

void MediaVideoPlayer::post(std::function<void(Pipeline&)> call)
{
    QMetaObject::invokeMethod(
        pipeline_, [pipeline = pipeline_, call = std::move(call)] { call(*pipeline); }, Qt::QueuedConnection);
}

void MediaVideoPlayer::load(const QString& path, const VideoQualitySettings& quality)
{
    quality_ = quality;
    feed_.setMaximumResolution(quality.maximumResolution);
    position_ = 0.0;
    post([path](Pipeline& pipeline) { pipeline.load(path); });
}

void MediaVideoPlayer::play(float rate)
{
    post([rate](Pipeline& pipeline) { pipeline.play(rate); });
}

void MediaVideoPlayer::pause()
{
    post([](Pipeline& pipeline) { pipeline.player_->pause(); });
}

void MediaVideoPlayer::seekToStart()
{
    post([](Pipeline& pipeline) { pipeline.seekToStart(); });
}

void MediaVideoPlayer::setMuted(bool muted)
{
    post([muted](Pipeline& pipeline) { pipeline.audio_->setMuted(muted); });
}

void MediaVideoPlayer::setVolume(float volume)
{
    post([volume](Pipeline& pipeline) { pipeline.audio_->setVolume(volume); });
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
    return position_;
}

bool MediaVideoPlayer::isPlaying() const
{
    return playing_;
}

void MediaVideoPlayer::reachedEnd()
{
    if (endHandler_) {
        // The handler may replace itself.
        const std::function<void()> handler = endHandler_;
        handler();
    }
}

void MediaVideoPlayer::failed(const QString& message)
{
    platform::log::error("Halcyonite: video background cannot play: " + message.toStdString());
    if (errorHandler_) {
        const std::function<void(const QString&)> handler = errorHandler_;
        handler(message.isEmpty() ? QStringLiteral("the media framework cannot read it") : message);
    }
}

} // namespace halcyonite
