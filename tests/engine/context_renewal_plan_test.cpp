// When the render thread's context is made anew: only on a driver measured
// to keep what it compiled per context, and only at a switch away from a
// theme whose shaders were drawn in it.

#include <gtest/gtest.h>

#include "engine/ContextRenewalPlan.h"

namespace halcyonite {
namespace {

TEST(ContextRenewalPlanTest, OnlyLlvmpipeIsRenewed)
{
    struct Row {
        const char* glRenderer;
        bool renews;
    };
    const Row rows[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"llvmpipe (LLVM 11.0.1, 128 bits)", true},
        {"softpipe", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"virgl (llvmpipe (LLVM 15.0.6, 256 bits))", false}, // the host's driver, not this process's
        {"", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ContextRenewalPlan::driverKeepsCompiledShadersPerContext(row.glRenderer), row.renews)
            << row.glRenderer;
}

// Frames in order: the theme drawn, whether it drew shaders, and whether the
// context is renewed before it.
struct Frame {
    Theme theme;
    bool shaders;
    bool renewed;
};

void play(ContextRenewalPlan& plan, const std::vector<Frame>& frames)
{
    int index = 0;
    for (const Frame& frame : frames) {
        EXPECT_EQ(plan.renewBefore(frame.theme), frame.renewed)
            << "frame " << index << ", " << rawValue(frame.theme);
        if (frame.shaders)
            plan.drewShaders(frame.theme);
        ++index;
    }
}

TEST(ContextRenewalPlanTest, RenewedBeforeTheFirstFrameOfAThemeChosenAfterOneThatCompiled)
{
    ContextRenewalPlan plan(true);
    play(plan, {
                   {Theme::contour, true, false}, // the first frame: nothing to give back
                   {Theme::contour, true, false},
                   {Theme::neon, true, true}, // the switch's own first frame
                   {Theme::neon, true, false},
                   {Theme::neon, true, false}, // its preview, or a second display
                   {Theme::contour, true, true},
                   {Theme::ticker, false, true},  // contour's compiled code goes at the switch
                   {Theme::garden, false, false}, // nothing compiled since
                   {Theme::video, false, false},
                   {Theme::tide, true, false},
                   {Theme::tide, true, false},
                   {Theme::glyphs, false, true}, // its engine could not be built: it only clears
                   {Theme::neon, true, false},
               });
}

TEST(ContextRenewalPlanTest, NeverWhereTheDriverRuleDoesNotHold)
{
    ContextRenewalPlan plan(false);
    play(plan, {
                   {Theme::contour, true, false},
                   {Theme::neon, true, false},
                   {Theme::ticker, false, false},
                   {Theme::tide, true, false},
                   {Theme::contour, true, false},
               });
}

} // namespace
} // namespace halcyonite
