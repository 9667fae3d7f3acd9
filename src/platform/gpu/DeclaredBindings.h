#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/gpu/BindingSlots.h"

namespace halcyonite::gpu {

// The GL binding points a linked program reads, by kind: one bit per point.
// The encoder's indices land on points 0 ... 15 (see BindingSlots.h), so 32
// bits hold every point the layer binds.
//
// A buffer index may be declared as a storage block or a uniform block, a
// compute texture as a sampler or an image; binding each only as what the
// program declares spares GL the work of the other binding.
struct DeclaredBindings {
    uint32_t uniformBlocks = 0;
    uint32_t storageBlocks = 0;
    uint32_t samplers = 0; // texture units
    uint32_t images = 0;   // image units

    // Asks GL what the program declares (after a successful link).
    static DeclaredBindings of(uint32_t program);

    DeclaredBindings& operator|=(const DeclaredBindings& other)
    {
        uniformBlocks |= other.uniformBlocks;
        storageBlocks |= other.storageBlocks;
        samplers |= other.samplers;
        images |= other.images;
        return *this;
    }
    bool operator==(const DeclaredBindings&) const = default;

    static constexpr bool has(uint32_t bits, uint32_t point) { return point < 32 && (bits >> point & 1u) != 0; }
};

// One binding a pipeline reads, as the replay makes it: what kind, which of
// the encoder's stages and indices it comes from, and GL's point.
struct DeclaredPoint {
    enum class Kind : uint8_t { storageBlock, uniformBlock, sampler, image };
    Kind kind;
    Stage stage;
    uint8_t index;
    uint8_t point;
    bool operator==(const DeclaredPoint&) const = default;
};

// Every binding of a pipeline in one flat list, worked out when the pipeline
// is made, so a dispatch or draw walks only what its program reads. For each
// stage in turn: storage blocks, uniform blocks, samplers, images, by index.
std::vector<DeclaredPoint> declaredPoints(const DeclaredBindings& declared, std::initializer_list<Stage> stages);

} // namespace halcyonite::gpu
