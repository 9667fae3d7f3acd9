#pragma once

#include <cstdint>
#include <string_view>

namespace halcyonite::gpu {

// Texture formats the engine uses. bgra8Unorm is the drawable format: its
// bytes in memory are B, G, R, A, while a shader sees .r as red, exactly like
// rgba8Unorm (GL stores both as RGBA8; only the CPU byte order differs).
enum class PixelFormat {
    invalid,
    r8Unorm,
    r16Float,
    r32Float,
    rg16Float,
    rg32Float,
    rgba8Unorm,
    bgra8Unorm,
    rgba16Float,
    rgba32Float,
};

// How one format is stored and moved in GL. One row per format drives
// allocation, upload, read-back and image binding alike.
struct PixelFormatInfo {
    PixelFormat format;
    std::string_view name; // "r16Float", used in messages
    uint32_t bytesPerPixel;
    uint32_t internalFormat;          // glTextureStorage2D and glBindImageTexture
    uint32_t transferFormat;          // GL_RED, GL_RG, GL_RGBA, GL_BGRA
    uint32_t transferType;            // GL_UNSIGNED_BYTE, GL_HALF_FLOAT, GL_FLOAT
    std::string_view glslImageFormat; // the layout qualifier a kernel declares
};

// The row for `format`; the invalid row (bytesPerPixel 0) when unknown.
const PixelFormatInfo& pixelFormatInfo(PixelFormat format);

} // namespace halcyonite::gpu
