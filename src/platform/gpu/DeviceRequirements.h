#pragma once
// What the engine needs of the GL context, and, where a context falls
// short, why in words a person reads: a version, then the bindings the
// binding table (BindingSlots.h) uses. The text names what is needed and
// what the system offers, with the driver's short name:
// "needs OpenGL 4.5; this system offers 3.3 (llvmpipe)".

#include <string>

#include "platform/gpu/DeviceLimits.h"

namespace halcyonite::gpu {

inline constexpr int requiredMajorVersion = 4;
inline constexpr int requiredMinorVersion = 5;

// Empty when the context has all the engine needs.
std::string contextShortfall(const DeviceLimits& limits);
// A context that is not desktop OpenGL at all (OpenGL ES).
std::string notDesktopOpenGLShortfall();
// GL_RENDERER without what follows its name in brackets:
// "llvmpipe (LLVM 15.0.6, 256 bits)" gives "llvmpipe".
std::string rendererName(const std::string& glRenderer);

} // namespace halcyonite::gpu
