// What a GL context lacks, as a person reads it: the version needed and the
// one offered with the driver's short name, or the bindings; nothing for a
// context that has all the engine needs.

#include "platform/gpu/Device.h"
#include "platform/gpu/DeviceRequirements.h"

#include <gtest/gtest.h>

namespace halcyonite::gpu {
namespace {

DeviceLimits context(int major, int minor, std::string renderer)
{
    DeviceLimits limits = Device::makeNull()->limits();
    limits.majorVersion = major;
    limits.minorVersion = minor;
    limits.renderer = std::move(renderer);
    return limits;
}

TEST(DeviceRequirements, AShortContextSaysWhatIsNeededAndWhatIsOffered)
{
    DeviceLimits fewBindings = context(4, 6, "AMD Radeon Graphics (radeonsi, renoir, LLVM 15.0.6, DRM 3.49)");
    fewBindings.maxImageUnits = 2;
    const struct {
        const char* name;
        DeviceLimits limits;
        std::string shortfall;
    } rows[] = {
        {"Mesa's software GL held to 3.3", context(3, 3, "llvmpipe (LLVM 15.0.6, 256 bits)"),
         "needs OpenGL 4.5; this system offers 3.3 (llvmpipe)"},
        {"an old driver", context(4, 1, "Mesa Intel(R) HD Graphics 3000 (SNB GT2)"),
         "needs OpenGL 4.5; this system offers 4.1 (Mesa Intel(R) HD Graphics 3000)"},
        {"a virtual machine's adapter", context(2, 1, "SVGA3D; build: RELEASE;  LLVM;"),
         "needs OpenGL 4.5; this system offers 2.1 (SVGA3D; build: RELEASE;  LLVM;)"},
        {"no renderer name", context(3, 0, ""), "needs OpenGL 4.5; this system offers 3.0"},
        {"4.5 with too few bindings", fewBindings,
         "needs OpenGL 4.5 with more buffer, image and texture bindings than this system offers (AMD Radeon "
         "Graphics)"},
        {"4.5 on llvmpipe", context(4, 5, "llvmpipe (LLVM 15.0.6, 256 bits)"), ""},
        {"4.6", context(4, 6, "NVIDIA GeForce RTX 3060/PCIe/SSE2"), ""},
        {"a later major version", context(5, 0, "future"), ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(contextShortfall(row.limits), row.shortfall);
    }
}

} // namespace
} // namespace halcyonite::gpu
