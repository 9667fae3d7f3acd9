#pragma once
// Whether a file plays as a movie, asked before it becomes the video
// background: the file is opened in a player of its own (no picture, no
// sound) and judged by what the media framework makes of it. A file that
// is no regular file (MediaFileGuard), that the framework cannot read, that
// holds no video track (a song, a picture, a text) or that does not open
// within the time-out is refused, with why as a sentence.
//
// Delivers once, from the event loop (never inside the constructor):
// nothing when the file plays, else the reason. Destroying the probe first
// delivers nothing. Main thread only.

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

class QMediaPlayer;

namespace halcyonite {

class VideoFileProbe : public QObject {
    Q_OBJECT

public:
    using Done = std::function<void(const std::optional<QString>& refusal)>;

    static constexpr std::chrono::milliseconds defaultTimeout{15000};

    VideoFileProbe(const QString& path, Done done, std::chrono::milliseconds timeout = defaultTimeout,
                   QObject* parent = nullptr);
    ~VideoFileProbe() override;

    // A reason as words a sentence can go on after: trimmed, without a
    // final full stop (the media framework ends some of its own with one).
    static QString clause(const QString& reason);

private:
    void judge();
    void finish(const std::optional<QString>& refusal);

    Done done_;
    QMediaPlayer* player_ = nullptr;
    QTimer timeout_;
};

} // namespace halcyonite
