#pragma once
// Reads the liquid glass wallpaper image in the background, so neither the
// render thread nor the GUI thread ever waits on a disk or a decoder.
//
// The path comes from the settings (a scene someone sent may hold any path),
// so the file is read only through ImageFileGuard: a regular file under its
// size cap, decoded from the bytes that were checked, at most `maxSide`
// pixels on either side (larger pictures are decoded scaled down to fit the
// GPU's texture size). A FIFO, a directory or a huge sparse file is refused
// at once.
//
//     loader.request(path);                 // render thread, on a new path
//     ...
//     if (auto decoded = loader.takeDecoded())   // a later frame
//         upload(decoded->image);          // null image: unreadable file
//
// Only the latest request counts: a request replaces any earlier one, whose
// result (if it still arrives) is dropped. Safe to call from one thread while
// the worker runs; the destructor waits for a decode already under way.

#include <QImage>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

#include "platform/SerialQueue.h"

namespace halcyonite {

class LiquidGlassImageLoader {
public:
    struct Decoded {
        QString path;
        QImage image; // null when the file could not be read or decoded
    };

    explicit LiquidGlassImageLoader(int maxSide);
    ~LiquidGlassImageLoader();
    LiquidGlassImageLoader(const LiquidGlassImageLoader&) = delete;
    LiquidGlassImageLoader& operator=(const LiquidGlassImageLoader&) = delete;

    // Starts reading `path` in the background, replacing any earlier request.
    void request(const QString& path);
    // Forgets the current request; nothing is handed back for it.
    void cancel();

    // The latest request's picture once it is read, handed back once.
    std::optional<Decoded> takeDecoded();
    // Whether a request is still being read.
    bool isPending() const;
    // Waits until the latest request is read (or there is none); false when
    // `timeout` passed first. For tests and for taking a still picture.
    bool waitUntilSettled(std::chrono::milliseconds timeout) const;

    int maxSide() const { return maxSide_; }

private:
    struct State;

    int maxSide_;
    std::shared_ptr<State> state_;
    platform::SerialQueue queue_;
};

} // namespace halcyonite
