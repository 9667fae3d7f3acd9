// Trying a file before it becomes the video background, with the real media
// framework: a movie made at test time plays; a text, an empty file, a
// missing file, a directory and a FIFO are refused with why.
#include "VideoTestClip.h"

#include "engine/VideoFileProbe.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <optional>

using namespace halcyonite;

namespace {

// An empty refusal means that the file plays, but it is also the starting value, so delivered is
// needed to tell a good answer from no answer.
struct Outcome {
    bool delivered = false;
    std::optional<QString> refusal;
};

// Runs one probe to its answer by turning the event loop on this thread, so a test can treat the
// asynchronous result as a return value.
Outcome probe(const QString& path)
{
    Outcome outcome;
    // True while the constructor runs. An answer given from inside it would reach the owner before
    // the probe had been stored in its pointer.
    bool inside = true;
    // The callback writes to locals by reference. The probe is declared after them and so is
    // destroyed before them.
    auto probe = std::make_unique<VideoFileProbe>(path, [&](const std::optional<QString>& refusal) {
        EXPECT_FALSE(inside) << "delivered inside the constructor";
        outcome.delivered = true;
        outcome.refusal = refusal;
    });
    inside = false;
    QElapsedTimer clock;
    clock.start();
    // The limit of 30 seconds turns a probe that never answers, such as one stuck on a FIFO, into
    // a failure instead of a hanging run.
    while (!outcome.delivered && clock.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // processEvents() returns as soon as nothing is pending, so without this short sleep the
        // loop would spin.
        QThread::msleep(2);
    }
    // An ASSERT cannot be used in a function that returns a value, so the outcome is returned even
    // after this fails.
    EXPECT_TRUE(outcome.delivered) << "no answer for " << path.toStdString();
    return outcome;
}

class VideoFileProbeTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }
    // The file is closed, and so written out, when the function returns; a probe started on the
    // returned path sees all its bytes.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QTemporaryDir folder_;
};

TEST_F(VideoFileProbeTest, AMoviePlays)
{
    // Named as a user's file may be: the framework goes by what is inside.
    const QString movie = folder_.filePath(QStringLiteral("Harbour at dusk.mp4"));
    QString error;
    ASSERT_TRUE(halcyonite::testing::makeTestClip(movie, QStringLiteral("ball"), {160, 120}, 1.0, &error))
        << error.toStdString();
    const Outcome outcome = probe(movie);
    EXPECT_FALSE(outcome.refusal) << outcome.refusal.value_or(QString()).toStdString();
}

TEST_F(VideoFileProbeTest, WhatIsNoMovieIsRefusedWithWhy)
{
    const QString fifo = folder_.filePath(QStringLiteral("fifo.mp4"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct {
        const char* what;
        QString path;
    } cases[] = {
        {"a text named as a movie", write(QStringLiteral("notes.mp4"), QByteArray("Shopping list\n").repeated(200))},
        {"an empty file", write(QStringLiteral("empty.webm"), {})},
        {"a missing file", folder_.filePath(QStringLiteral("gone.mkv"))},
        {"a directory", folder_.path()},
        {"a FIFO", fifo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome outcome = probe(c.path);
        // Must hold before the refusal is dereferenced in the next check.
        ASSERT_TRUE(outcome.refusal);
        EXPECT_FALSE(outcome.refusal->isEmpty());
    }
}

TEST_F(VideoFileProbeTest, ADestroyedProbeDeliversNothing)
{
    bool delivered = false;
    {
        // Destroyed at the end of its block, before the event loop has run at all. The two blocks
        // cover a file that exists and a path that does not.
        VideoFileProbe probe(write(QStringLiteral("notes.mp4"), "text"), [&](const auto&) { delivered = true; });
    }
    {
        VideoFileProbe probe(folder_.filePath(QStringLiteral("gone.mkv")), [&](const auto&) { delivered = true; });
    }
    QElapsedTimer clock;
    clock.start();
    // Lets anything still queued arrive: an answer that outlived its probe would set delivered
    // within these 300 ms.
    while (clock.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(delivered);
}

} // namespace
