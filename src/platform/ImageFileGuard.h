#pragma once
// Opening a picture whose path came from outside (a setting, a scene file
// someone sent): only a regular file of bounded size is read, without ever
// blocking on the open, and it is decoded from the bytes that were checked.
//
// A FIFO, a device or a directory is refused at once (the open does not wait
// for a writer); so is a file larger than the cap, whatever it holds (a
// sparse file of gigabytes is refused by its size, not read). Decoding is
// bounded too: Qt's allocation limit refuses images whose pixels would not
// fit, and a picture larger than `maxSide` is decoded scaled down.
//
// Blocking work: call it from a background thread, never from the render
// thread or the GUI thread.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>

#include "platform/Expected.h"

namespace halcyonite::platform {

struct ImageFileGuard {
    static constexpr std::int64_t defaultSizeCap = std::int64_t(64) << 20; // 64 MiB
    static constexpr int defaultMaxSide = 8192;                            // pixels
    static constexpr int decodeAllocationLimitMiB = 512;

    struct Picture {
        QImage image;     // at most maxSide on either side
        QSize sourceSize; // the file's own pixel size
    };

    // The file's bytes when `path` names a regular file (symbolic links
    // followed) of at most `sizeCap` bytes; else why not.
    static Expected<QByteArray> readBytes(const QString& path, std::int64_t sizeCap = defaultSizeCap);

    // Whether `path` names a regular file of at most `sizeCap` bytes whose
    // first bytes are those of a picture format this build reads; only the
    // head is read, nothing is decoded.
    static Status checkImageFile(const QString& path, std::int64_t sizeCap = defaultSizeCap);

    // readBytes, then the picture decoded from those bytes.
    static Expected<Picture> readImage(const QString& path, std::int64_t sizeCap = defaultSizeCap,
                                       int maxSide = defaultMaxSide);

    // The picture in `bytes` that came from elsewhere (a download), decoded
    // under the same bounds as a file; the caller has capped their number.
    static Expected<Picture> decode(const QByteArray& bytes, int maxSide = defaultMaxSide);
};

} // namespace halcyonite::platform
