/*
 * Compares a context's limits with what the engine needs and words the first shortfall found;
 * DeviceCore throws that text as its error, and an empty string means the context will do. The
 * version is judged before the bindings, so a 3.3 context hears only about its version.
 */
#include "platform/gpu/DeviceRequirements.h"

#include "platform/gpu/BindingSlots.h"

namespace halcyonite::gpu {

namespace {

std::string offered(const DeviceLimits& limits)
{
    const std::string name = rendererName(limits.renderer);
    // An unnamed renderer adds nothing, rather than empty brackets.
    return name.empty() ? std::string() : " (" + name + ")";
}

} // namespace

std::string rendererName(const std::string& glRenderer)
{
    // Without " (" find gives npos, and substr then keeps the whole string.
    std::string name = glRenderer.substr(0, glRenderer.find(" ("));
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    return name;
}

std::string contextShortfall(const DeviceLimits& limits)
{
    const std::string needed =
        "needs OpenGL " + std::to_string(requiredMajorVersion) + "." + std::to_string(requiredMinorVersion);
    // The minor number counts only when the majors are equal: 5.0 passes although 0 is below 5,
    // while 4.4 fails.
    const bool version = limits.majorVersion > requiredMajorVersion
                         || (limits.majorVersion == requiredMajorVersion && limits.minorVersion >= requiredMinorVersion);
    if (!version)
        return needed + "; this system offers " + std::to_string(limits.majorVersion) + "."
               + std::to_string(limits.minorVersion) + offered(limits);
    if (limits.maxStorageBufferBindings < 2 * kMaxBindingIndex || limits.maxImageUnits < kMaxBindingIndex
        || limits.maxCombinedTextureUnits < 2 * kMaxBindingIndex)
        return needed + " with more buffer, image and texture bindings than this system offers" + offered(limits);
    return {};
}

std::string notDesktopOpenGLShortfall()
{
    return "needs desktop OpenGL " + std::to_string(requiredMajorVersion) + "." + std::to_string(requiredMinorVersion)
           + "; this system offers OpenGL ES";
}

} // namespace halcyonite::gpu
