#pragma once
// Movie frames turned into RGB textures on the GPU, once per frame for every
// desktop window.
//
// The frame's planes are mapped (read only, no copy), uploaded as textures
// (Y, U, V or Y and interleaved chroma, or one RGB plane; VideoPlaneLayout)
// and drawn through a small shader into an RGBA texture of the size the
// picture is shown at. Qt Quick's contexts share objects, so the first
// window that syncs after a new frame converts it and the others sample the
// same texture: the GPU of each waits for the conversion's fence, and a
// texture goes back to the pool only after every window that showed it has
// fenced its last read.
//
// Called on the scene graph's threads (one per window, possibly at once)
// with a GL context current that shares objects with the others; a lock
// keeps one conversion at a time.

#include <QSize>
#include <QVideoFrame>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace halcyonite {

class VideoFrameTextures {
public:
    // One converted frame; held by every window that shows it.
    class Picture {
    public:
        unsigned glTexture() const { return texture_; }
        QSize size() const { return size_; }
        quint64 serial() const { return serial_; }

    private:
        friend class VideoFrameTextures;
        unsigned texture_ = 0;
        QSize size_;
        quint64 serial_ = 0;
        std::uintptr_t ready_ = 0;                 // GLsync of the conversion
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

    // A window no longer shows `picture`: its context's reads so far are
    // fenced, and the texture is drawn into again only after them.
    void letGo(std::shared_ptr<Picture> picture);

    // Frames converted so far (each once, however many windows show it).
    quint64 conversions() const;

private:
    struct Gl;

    bool convert(const QVideoFrame& frame, Picture& into);
    std::shared_ptr<Picture> freePicture(QSize size);
    void release();

    mutable std::mutex mutex_;
    std::unique_ptr<Gl> gl_;
    std::vector<std::shared_ptr<Picture>> pictures_;
    std::shared_ptr<Picture> newest_;
    quint64 conversions_ = 0;
};

} // namespace halcyonite
