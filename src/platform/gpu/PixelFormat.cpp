/*
 * Holds the constant table that maps each pixel format to its GL storage, transfer and shader
 * names, and looks rows up by the enum's value.
 */
#include "platform/gpu/PixelFormat.h"

#include <epoxy/gl.h>

#include <array>

namespace halcyonite::gpu {

namespace {

// A format added to the enum needs its row at the same position here. bgra8Unorm differs from
// rgba8Unorm only in its transfer format, and it uses the rgba8 qualifier because GLSL has no
// bgra8.
constexpr std::array<PixelFormatInfo, 10> kFormats{{
    {PixelFormat::invalid, "invalid", 0, 0, 0, 0, ""},
    {PixelFormat::r8Unorm, "r8Unorm", 1, GL_R8, GL_RED, GL_UNSIGNED_BYTE, "r8"},
    {PixelFormat::r16Float, "r16Float", 2, GL_R16F, GL_RED, GL_HALF_FLOAT, "r16f"},
    {PixelFormat::r32Float, "r32Float", 4, GL_R32F, GL_RED, GL_FLOAT, "r32f"},
    {PixelFormat::rg16Float, "rg16Float", 4, GL_RG16F, GL_RG, GL_HALF_FLOAT, "rg16f"},
    {PixelFormat::rg32Float, "rg32Float", 8, GL_RG32F, GL_RG, GL_FLOAT, "rg32f"},
    {PixelFormat::rgba8Unorm, "rgba8Unorm", 4, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, "rgba8"},
    {PixelFormat::bgra8Unorm, "bgra8Unorm", 4, GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, "rgba8"},
    {PixelFormat::rgba16Float, "rgba16Float", 8, GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, "rgba16f"},
    {PixelFormat::rgba32Float, "rgba32Float", 16, GL_RGBA32F, GL_RGBA, GL_FLOAT, "rgba32f"},
}};

// Rows in the enum's order, so a format finds its row by index (the replay
// asks for every image it binds).
constexpr bool rowsInEnumOrder()
{
    for (size_t i = 0; i < kFormats.size(); ++i)
        if (static_cast<size_t>(kFormats[i].format) != i)
            return false;
    return true;
}
static_assert(rowsInEnumOrder());

} // namespace

const PixelFormatInfo& pixelFormatInfo(PixelFormat format)
{
    // A value outside the table, negative ones included since they become huge as size_t, gets row
    // 0, the invalid row.
    const auto index = static_cast<size_t>(format);
    return index < kFormats.size() ? kFormats[index] : kFormats[0];
}

} // namespace halcyonite::gpu
