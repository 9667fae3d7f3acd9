// The gate that keeps a desktop window's update requests from holding the
// main thread while the window's scene graph thread draws a frame.
#include "engine/UpdateRequestGate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace halcyonite;

TEST(UpdateRequestGate, LetsRequestsThroughBetweenFramesAndHoldsThemDuringOne)
{
    UpdateRequestGate gate;
    EXPECT_FALSE(gate.holds()) << "no frame drawn yet";
    gate.frameBegan();
    EXPECT_TRUE(gate.holds());
    EXPECT_TRUE(gate.holds()) << "a second request in the same frame";
    EXPECT_TRUE(gate.frameEnded()) << "the held requests are made again";
    EXPECT_FALSE(gate.holds()) << "between frames";
    gate.frameBegan();
    EXPECT_FALSE(gate.frameEnded()) << "nothing was held in this frame";
}

// Requests and frames on two threads, as the main thread and the scene
// graph's thread meet them: no held request is ever left without a frame end
// that makes it again, whichever side sees the frame end first.
TEST(UpdateRequestGate, NoHeldRequestIsLostWhileFramesEndOnAnotherThread)
{
    for (int round = 0; round < 200; ++round) {
        UpdateRequestGate gate;
        std::atomic<int> madeAgain{0};
        std::atomic<bool> go{false};
        gate.frameBegan();
        std::thread renderThread([&] {
            while (!go) {
            }
            madeAgain += gate.frameEnded() ? 1 : 0;
        });
        go = true;
        const bool held = gate.holds();
        renderThread.join();
        // Held: the frame's end makes it again. Let through: it was handled
        // at once, and the frame's end must not make it twice.
        EXPECT_EQ(madeAgain.load(), held ? 1 : 0) << "round " << round;
    }
}
