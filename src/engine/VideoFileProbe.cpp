/*
 * Checks a path with the guard, then opens it in a throwaway player and waits for the first of
 * three events: a telling media status, an error or the timer. Each ends in finish(), which stops
 * the timer and player and hands over the verdict.
 */
#include "engine/VideoFileProbe.h"

#include "platform/MediaFileGuard.h"

#include <QMediaPlayer>
#include <QUrl>

namespace halcyonite {

VideoFileProbe::VideoFileProbe(const QString& path, Done done, std::chrono::milliseconds timeout, QObject* parent)
    : QObject(parent), done_(std::move(done))
{
    timeout_.setSingleShot(true);
    const platform::Status regular = platform::MediaFileGuard::checkPlayable(path);
    if (!regular) {
        // Queued, because the caller is still constructing the probe; with `this` as context, the
        // call is dropped if the probe goes first.
        QMetaObject::invokeMethod(
            this, [this, reason = QString::fromStdString(regular.error())] { finish(reason); }, Qt::QueuedConnection);
        return;
    }
    player_ = new QMediaPlayer(this);
    connect(player_, &QMediaPlayer::mediaStatusChanged, this, &VideoFileProbe::judge);
    connect(player_, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error, const QString& message) {
        finish(message.isEmpty() ? QStringLiteral("the media framework cannot read it") : message);
    });
    connect(&timeout_, &QTimer::timeout, this, [this, seconds = timeout.count() / 1000.0] {
        finish(QStringLiteral("it did not open within %1 s").arg(seconds));
    });
    // Started before the source is set, so a verdict reached during setSource() still finds a
    // running timer to stop.
    timeout_.start(timeout);
    player_->setSource(QUrl::fromLocalFile(path));
}

VideoFileProbe::~VideoFileProbe()
{
    done_ = nullptr;
    if (player_) {
        // The player is a child, deleted after this class's members are gone, so it must not
        // signal here any more.
        disconnect(player_, nullptr, this, nullptr);
        player_->stop();
    }
}

void VideoFileProbe::judge()
{
    switch (player_->mediaStatus()) {
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferedMedia:
    case QMediaPlayer::BufferingMedia:
        // A song or a picture loads too: only a video track makes a movie.
        if (player_->hasVideo())
            finish(std::nullopt);
        else
            finish(QStringLiteral("it holds no video"));
        break;
    case QMediaPlayer::InvalidMedia:
        finish(player_->errorString().isEmpty() ? QStringLiteral("it is no video this system can play")
                                                : player_->errorString());
        break;
    // Other statuses, such as loading, decide nothing; the probe keeps waiting.
    default: break;
    }
}

QString VideoFileProbe::clause(const QString& reason)
{
    QString words = reason.trimmed();
    while (words.endsWith(QLatin1Char('.')))
        words.chop(1);
    return words;
}

void VideoFileProbe::finish(const std::optional<QString>& refusal)
{
    timeout_.stop();
    // Emptied before the call, so a second event, such as an error following InvalidMedia, finds
    // no callback.
    auto done = std::exchange(done_, nullptr);
    if (player_) {
        disconnect(player_, nullptr, this, nullptr);
        player_->stop();
    }
    if (done)
        done(refusal ? std::optional<QString>(clause(*refusal)) : std::nullopt);
}

} // namespace halcyonite
