#pragma once
// Movie frames on the GPU, once per frame for every desktop window.
//
// The frame's planes are mapped (read only, no copy) and uploaded as
// textures (Y and interleaved chroma, where three planes are woven into two,
// or one RGB plane; VideoPlaneLayout). A small shader turns them into RGB as it draws them:
// straight into a window (planes() and draw(): the one pass a window's
// picture needs), or into an RGBA texture of the size the picture is shown
// at when that is smaller than the frame (picture()). Qt Quick's contexts
// share objects, so the first window that syncs after a new frame uploads
// (or converts) it and the others use the same textures: the GPU of each
// waits for the upload's fence, and textures go back to the pool only after
// every window that used them has fenced its last read.
//
// Called on the scene graph's threads (one per window, possibly at once)
// with a GL context current that shares objects with the others; a lock
// keeps one conversion at a time.

#include <QMatrix4x4>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QVector3D>
#include <QVideoFrame>

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace halcyonite {

class VideoFrameTextures {
public:
    // A frame's planes as uploaded, and how to read them.
    struct Planes {
        std::array<unsigned, 3> textures{};
        std::array<QSize, 3> sizes{};
        std::array<int, 3> bytesPerTexel{};
        int fetch = 0; // the shader's way of reading them
        QMatrix4x4 colourMatrix;
        QVector3D colourOffset;
        bool bottomUp = false;
    };

    // One frame on the GPU, converted (glTexture()) or as its planes
    // (planes()); held by every window that shows it.
    class Picture {
    public:
        unsigned glTexture() const { return texture_; }
        QSize size() const { return size_; }
        quint64 serial() const { return serial_; }
        const Planes& planes() const { return planes_; }

    private:
        friend class VideoFrameTextures;
        unsigned texture_ = 0; // none for planes
        QSize size_;
        quint64 serial_ = 0;
        Planes planes_;
        std::uintptr_t ready_ = 0;                 // GLsync of the upload or conversion
        std::vector<std::uintptr_t> readerFences_; // GLsyncs of windows' last reads
    };

    VideoFrameTextures();
    ~VideoFrameTextures();
    VideoFrameTextures(const VideoFrameTextures&) = delete;
    VideoFrameTextures& operator=(const VideoFrameTextures&) = delete;

    // True when the frame's format and memory are ones this converts.
    static bool converts(const QVideoFrame& frame);

    // The frame `serial` as an RGBA texture of `size` (the first call for a
    // serial converts it), with the calling context's GPU made to wait for
    // the conversion. Null when the frame cannot be converted here (no GL
    // context, a format not handled, a mapping or shader failure).
    std::shared_ptr<Picture> picture(const QVideoFrame& frame, quint64 serial, QSize size);

    // The frame `serial`'s planes (the first call for a serial uploads them),
    // with the calling context's GPU made to wait for the upload. Null as
    // for picture().
    std::shared_ptr<Picture> planes(const QVideoFrame& frame, quint64 serial);
    // Draws `planes`' picture, turned into RGB, into the bound framebuffer:
    // over `target` (in the space `transform` takes to clip space), showing
    // `source` of the picture (fractions of its width and height, from its
    // top left). Uses the GL state it finds for all but the program, its
    // textures and the vertex array; blending and depth off. False when the
    // shader cannot be made.
    bool draw(const Picture& planes, const QMatrix4x4& transform, const QRectF& target, const QRectF& source);

    // True when drawing `source` (fractions) of a texture of `texture` texels
    // over `target` (taken by `transform` to clip space, then to `viewport`
    // in pixels) puts every pixel's centre on a texel's centre: the picture
    // shown at its own size, on whole pixels.
    static bool mapsTexelsOntoPixels(const QMatrix4x4& transform, const QRectF& target, const QRectF& source,
                                     const QSize& texture, const QRect& viewport);

    // A window no longer shows `picture`: its context's reads so far are
    // fenced, and the texture is drawn into again only after them.
    void letGo(std::shared_ptr<Picture> picture);

    // Frames converted so far (each once, however many windows show it).
    quint64 conversions() const;
    // Frames whose planes were uploaded for drawing straight into windows.
    quint64 uploads() const;

private:
    struct Gl;
    struct Pool {
        std::vector<std::shared_ptr<Picture>> pictures;
        std::shared_ptr<Picture> newest;
    };

    bool convert(const QVideoFrame& frame, Picture& into);
    bool upload(const QVideoFrame& frame, Planes& into);
    bool useProgram(const Planes& planes, const QMatrix4x4& transform, const QRectF& target, const QRectF& source);
    std::shared_ptr<Picture> freePicture(Pool& pool, QSize size);
    void release();

    mutable std::mutex mutex_;
    std::unique_ptr<Gl> gl_;
    Pool converted_;
    Pool uploaded_;
    std::vector<unsigned char> interleaved_; // two chroma planes woven into one, kept between frames
    quint64 conversions_ = 0;
    quint64 uploads_ = 0;
};

} // namespace halcyonite
