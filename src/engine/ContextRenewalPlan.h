#pragma once
// When the render thread's GL context is made anew, to give back what the
// driver keeps for it.
//
// The driver rule: only Mesa's llvmpipe is measured to keep, for each
// context, what it compiled for the shaders drawn in it (LLVM's code and
// state), and to give it back only when that context is destroyed, whoever
// still holds the programs: 13 heavy fragment programs took one context's
// heap from 7.3 to 36.5 MB, deleting every program and trimming the heap
// left it there, destroying the context brought it to 7.4 MB. No other
// driver was measured to do so, and a renewal always costs the shown theme's
// shaders compiled again: elsewhere the context is kept for the renderer's
// life, and what a theme left holds goes back when its engine is let go.
//
// The moment: a theme switch, before the first frame of the theme chosen,
// which compiles that theme's shaders anyway (or, for a theme drawn without
// them, draws nothing costly). So the new context never holds what the old
// theme compiled, the frame that pays for the renewal is the switch's own
// first frame, and no frame after it, watched by the person who chose the
// theme, compiles again. Only a switch away from a theme whose shaders were
// drawn in this context renews: a switch among web or movie themes does not.
//
// Plain logic: the renderer asks before each frame (desktop or preview; both
// draw the chosen theme) and tells which frames drew shaders.

#include <bitset>
#include <optional>
#include <string_view>

#include "settings/Theme.h"

namespace halcyonite {

class ContextRenewalPlan {
public:
    // The driver rule above, from GL_RENDERER (e.g. "llvmpipe (LLVM 15.0.6,
    // 256 bits)").
    static bool driverKeepsCompiledShadersPerContext(std::string_view glRenderer);

    // `renews`: a renewal is possible (the render thread can make a new
    // context) and the driver rule holds. Otherwise nothing is ever due.
    explicit ContextRenewalPlan(bool renews) : renews_(renews) {}

    // Before a frame that draws `theme`: whether to renew the context now.
    bool renewBefore(Theme theme);
    // A frame drew `theme` with its shaders in the current context.
    void drewShaders(Theme theme);

    bool renews() const { return renews_; }

private:
    bool renews_;
    std::optional<Theme> lastTheme_;
    std::bitset<EnumTraits<Theme>::cases.size()> compiledHere_;
};

} // namespace halcyonite
