#pragma once
// How much one frame may spend, as the performance controller decides it.

namespace halcyonite {

struct FramePlan {
    float frameInterval = 1.0f / 60.0f; // least simulated time between rendered frames, s
    int frameStride = 1;                // render only every n-th tick
    float windowPollInterval = 0.1f;    // least time between window-list reads, s
    float gridScale = 1.0f;             // simulation grid relative to full size
    // Pointer poll while it rests, s: only where the pointer's X events
    // cannot be had, which otherwise say when it moves.
    float idleCursorPollInterval = 0.04f;

    friend bool operator==(const FramePlan&, const FramePlan&) = default;
};

} // namespace halcyonite
