#pragma once
// What the field tests share: a real GL context with the engine's own shader
// library and a field builder on it, frames of field passes run to the end,
// and r16Float read-backs as floats.

#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/gpu/GpuTestSupport.h"
#include "render/SharedFieldBuilder.h"
#include "render/SimulationUniforms.h"

namespace halcyonite::testing {

// Rows top to bottom, as the kernels index them.
inline std::vector<float> readHalfTexture(const gpu::Texture& texture)
{
    std::vector<std::uint16_t> halves(std::size_t{texture.width()} * texture.height());
    texture.getBytes(halves.data(), std::size_t{texture.width()} * 2,
                     gpu::Region::make2D(0, 0, texture.width(), texture.height()), 0);
    std::vector<float> values(halves.size());
    std::transform(halves.begin(), halves.end(), values.begin(), gpu::testing::halfToFloat);
    return values;
}

inline void writeHalfTexture(gpu::Texture& texture, std::uint16_t half)
{
    const std::vector<std::uint16_t> halves(std::size_t{texture.width()} * texture.height(), half);
    texture.replaceRegion(gpu::Region::make2D(0, 0, texture.width(), texture.height()), 0, halves.data(),
                          std::size_t{texture.width()} * 2);
}

inline bool allFinite(const std::vector<float>& values)
{
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

inline float maxAbs(const std::vector<float>& values)
{
    float largest = 0.0f;
    for (float v : values)
        largest = std::max(largest, std::fabs(v));
    return largest;
}

// A block for a display of `width` x `height` points with a resting cursor.
inline SimulationUniforms fieldBlock(float width, float height)
{
    SimulationUniforms block{};
    block.dt = 1.0f / 60.0f;
    block.damping = 3.6f;
    block.cursorForce = 1.0f;
    block.masterIntensity = 1.0f;
    block.displaySize = {width, height};
    return block;
}

class FieldGpuTest : public gpu::testing::GpuTest {
protected:
    void SetUp() override
    {
        GpuTest::SetUp();
        builder = std::make_unique<SharedFieldBuilder>(device, device->makeDefaultLibrary());
    }

    void TearDown() override
    {
        builder.reset();
        GpuTest::TearDown();
    }

    SharedFieldResources makeResources(GridSize grid)
    {
        auto made = builder->makeResources(grid);
        EXPECT_TRUE(made.has_value());
        return made ? std::move(*made) : SharedFieldResources{};
    }

    // One frame of field passes, run to completion.
    void step(SharedFieldResources& resources, const SimulationUniforms& block,
              const std::shared_ptr<gpu::Buffer>& windows = nullptr, std::uint32_t windowCount = 0)
    {
        auto commandBuffer = queue->makeCommandBuffer();
        auto encoder = commandBuffer->makeComputeCommandEncoder();
        builder->encodeFieldPasses(*encoder, resources, block, windows, windowCount);
        encoder->endEncoding();
        commandBuffer->commit();
        commandBuffer->waitUntilCompleted();
    }

    std::unique_ptr<SharedFieldBuilder> builder;
};

} // namespace halcyonite::testing
