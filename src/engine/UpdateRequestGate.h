#pragma once
// Holds a window's update requests while its scene graph's thread is drawing
// a frame, and lets one through when the frame has ended.
//
// With Qt Quick's threaded render loop, an update request makes the main
// thread hand the scene to the window's render thread and wait until that
// thread has taken it. The render thread takes it only between frames: a
// request that arrives while a frame is drawn (on a software rasterizer, a
// desktop-sized frame, behind the engine's own) holds the main thread for the
// rest of that frame. Held here instead, the request is made again when the
// frame ends, and the hand-off then finds the render thread idle.
//
//   render thread: frameBegan() ... frameEnded() -> true: request again
//   main thread:   an update request -> holds() -> true: drop it for now
//
// A frame's own picture is never dropped: whatever made the request is still
// marked for the next sync, which the request made again starts. Thread-safe.

#include <atomic>

namespace halcyonite {

class UpdateRequestGate {
public:
    // The render thread begins a frame.
    void frameBegan() { drawing_.store(true); }
    // The render thread ended its frame; true when a request was held
    // meanwhile and must be made again (once).
    bool frameEnded();
    // The main thread got an update request; true when it is held.
    bool holds();

private:
    std::atomic<bool> drawing_{false};
    std::atomic<bool> held_{false};
};

} // namespace halcyonite
