#pragma once
// Short movies made at test time with GStreamer's own test source and Theora
// in Ogg (both in gstreamer1.0-plugins-base), so no movie file is shipped.

#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>

namespace halcyonite::testing {

// `seconds` of `pattern` (a videotestsrc pattern: "white", "smpte", "ball",
// ...) at `size` and 10 frames a second into `path`; false when it could
// not be made (then `error` says why).
inline bool makeTestClip(const QString& path, const QString& pattern, QSize size, double seconds,
                         QString* error = nullptr)
{
    constexpr int framesPerSecond = 10;
    const QStringList arguments{
        QStringLiteral("-q"),
        QStringLiteral("videotestsrc"),
        QStringLiteral("num-buffers=%1").arg(int(seconds * framesPerSecond)),
        QStringLiteral("pattern=%1").arg(pattern),
        QStringLiteral("!"),
        QStringLiteral("video/x-raw,width=%1,height=%2,framerate=%3/1")
            .arg(size.width())
            .arg(size.height())
            .arg(framesPerSecond),
        QStringLiteral("!"),
        QStringLiteral("theoraenc"),
        QStringLiteral("!"),
        QStringLiteral("oggmux"),
        QStringLiteral("!"),
        QStringLiteral("filesink"),
        QStringLiteral("location=%1").arg(path),
    };
    QProcess process;
    process.start(QStringLiteral("gst-launch-1.0"), arguments);
    const bool finished = process.waitForFinished(120000);
    if (finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return true;
    if (error)
        *error = QStringLiteral("gst-launch-1.0 failed: ") + process.errorString() + QLatin1Char(' ')
            + QString::fromUtf8(process.readAllStandardError());
    return false;
}

} // namespace halcyonite::testing
