#pragma once

#include <cstdint>

namespace halcyonite::gpu {

// Binding indices as the shaders number them, per stage, and where they land in GL.
//
// The engine binds "fragment bytes 0", "vertex buffer 1", "compute texture 2".
// GL has one namespace of binding points per kind for the whole context, so
// each stage gets its own range. Shaders never write these numbers: the
// library defines HL_BUFFER(n) and HL_TEXTURE(n) for the stage being compiled
// from the same table (see Library.h).
enum class Stage : uint8_t { compute, vertex, fragment };

// Indices 0 ... 7 per stage and kind.
inline constexpr uint32_t kMaxBindingIndex = 8;

// A buffer or bytes index: shader storage binding or uniform binding, as the
// function declares a `buffer` or a `uniform` block there.
constexpr uint32_t glBufferBinding(Stage stage, uint32_t index)
{
    return stage == Stage::vertex ? kMaxBindingIndex + index : index;
}

// A texture index: texture unit (sampling) and, for compute, image unit.
constexpr uint32_t glTextureUnit(Stage stage, uint32_t index)
{
    return stage == Stage::vertex ? kMaxBindingIndex + index : index;
}

const char* stageName(Stage stage);

} // namespace halcyonite::gpu
