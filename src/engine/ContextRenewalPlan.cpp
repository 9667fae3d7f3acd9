/*
 * Decides before each frame whether the context is due for renewal, from the theme of the frame
 * before and one bit for each theme whose shaders were drawn since the last renewal.
 */
#include "engine/ContextRenewalPlan.h"

namespace halcyonite {

bool ContextRenewalPlan::driverKeepsCompiledShadersPerContext(std::string_view glRenderer)
{
    return glRenderer.starts_with("llvmpipe");
}

bool ContextRenewalPlan::renewBefore(Theme theme)
{
    const bool switched = lastTheme_ && *lastTheme_ != theme;
    lastTheme_ = theme;
    if (!renews_ || !switched)
        return false;
    // The coming theme's own bit is left out: shaders it compiled here are of use again.
    auto others = compiledHere_;
    others.reset(static_cast<std::size_t>(theme));
    if (others.none())
        return false;
    compiledHere_.reset();
    return true;
}

void ContextRenewalPlan::drewShaders(Theme theme)
{
    compiledHere_.set(static_cast<std::size_t>(theme));
}

} // namespace halcyonite
