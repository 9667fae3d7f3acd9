// What a movie frame costs before any window draws it: Qt Multimedia's
// QVideoFrame::toImage (the way frames went before, and still go for formats
// the video layer does not convert) against the video layer's own GPU
// conversion (VideoFrameTextures), on a 1280x720 I420 frame, in a GL context
// of Qt Quick's share group. Every frame is a fresh copy: toImage keeps its
// image inside the frame, so converting one frame again costs nothing.
//
// Run under an X server with the GL driver to measure, e.g.:
//   LIBGL_ALWAYS_SOFTWARE=1 QT_QPA_PLATFORM=xcb bash scripts/with-xvfb.sh build/bench/engine/video_frame_bench
// CPU time counts every thread of the process (a CPU driver's too). It is a
// measurement, never a test: nothing here passes or fails.

#include "engine/VideoFrameTextures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QSurfaceFormat>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <vector>

namespace {

double processCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

std::vector<QVideoFrame> freshFrames(QSize size, int count)
{
    std::vector<QVideoFrame> frames;
    for (int i = 0; i < count; ++i) {
        QVideoFrame frame(QVideoFrameFormat(size, QVideoFrameFormat::Format_YUV420P));
        if (!frame.map(QVideoFrame::WriteOnly))
            return {};
        for (int plane = 0; plane < frame.planeCount(); ++plane)
            std::memset(frame.bits(plane), 60 + 40 * plane + i, std::size_t(frame.mappedBytes(plane)));
        frame.unmap();
        frames.push_back(frame);
    }
    return frames;
}

void report(const char* what, int count, const std::function<void(const QVideoFrame&, int)>& convert,
            const std::vector<QVideoFrame>& frames)
{
    const double cpu = processCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    for (int i = 0; i < count; ++i)
        convert(frames[std::size_t(i)], i);
    std::printf("%-28s %8.2f ms CPU a frame %8.2f ms wall a frame\n", what,
                (processCpuSeconds() - cpu) * 1000.0 / count, double(wall.elapsed()) / count);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QSurfaceFormat format;
    format.setVersion(4, 5);
    format.setProfile(QSurfaceFormat::CoreProfile);
    QSurfaceFormat::setDefaultFormat(format);
    QGuiApplication app(argc, argv);

    QOffscreenSurface surface;
    surface.setFormat(format);
    surface.create();
    QOpenGLContext context;
    context.setFormat(format);
    context.setShareContext(QOpenGLContext::globalShareContext());
    if (!context.create() || !context.makeCurrent(&surface)) {
        std::fprintf(stderr, "video_frame_bench needs OpenGL\n");
        return 1;
    }

    constexpr int count = 60;
    const QSize size(1280, 720);
    std::vector<QVideoFrame> frames = freshFrames(size, count);
    if (frames.empty())
        return 1;
    report(
        "toImage", count, [](const QVideoFrame& frame, int) { QVideoFrame(frame).toImage(); }, frames);

    halcyonite::VideoFrameTextures textures;
    QOpenGLExtraFunctions& gl = *context.extraFunctions();
    // The shader is compiled on the first frame, outside the measurement.
    textures.letGo(textures.picture(frames.back(), 1000000, size));
    gl.glFinish();
    frames = freshFrames(size, count);
    report(
        "GPU planes (VideoFrameTextures)", count,
        [&](const QVideoFrame& frame, int i) {
            textures.letGo(textures.picture(frame, quint64(i) + 1, size));
            if (i == count - 1)
                gl.glFinish();
        },
        frames);
    std::printf("(toImage's image is then uploaded again by every window; the GPU path's texture is shared.)\n");
    return 0;
}
