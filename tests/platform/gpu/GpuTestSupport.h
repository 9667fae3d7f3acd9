/*
 * Gives GPU tests a software-rendered context with a device and queue on it, plus helpers to draw
 * into a texture and check its pixels. A test builds a library from shader text, makes a pipeline
 * and a target from it, draws, and then reads the target back on the CPU. The context has to exist
 * before the device and outlive it, which the fixture's set-up and tear-down order ensures. The
 * drawing helper waits for completion, so its target can be read as soon as it returns.
 */
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/gpu/Gpu.h"

namespace halcyonite::gpu::testing {

// A real GL 4.5 core context (Mesa llvmpipe, surfaceless EGL) current on the
// test's thread, a device and a queue on it.
class GpuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The final 0 keeps a value already in the environment. This must come before the context
        // is created, since Mesa reads the variable while setting up its driver.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        context = HeadlessContext::create();
        device = Device::makeForCurrentContext();
        device->setValidation(true); // any GL error fails the commit, and so the test
        queue = device->makeCommandQueue();
    }

    void TearDown() override
    {
        // Released in reverse order of creation, so the queue and device go while their context
        // still exists. Objects local to a test body are already gone by now.
        queue.reset();
        device.reset();
        context.reset();
    }

    std::shared_ptr<Library> library(const std::string& text, const std::string& fileName = "test.glsl")
    {
        return device->makeLibrary(std::vector<ShaderSource>{{fileName, text}});
    }

    std::shared_ptr<ComputePipelineState> computePipeline(const std::shared_ptr<Library>& lib, const std::string& name)
    {
        return device->makeComputePipelineState(lib->function(name));
    }

    std::shared_ptr<RenderPipelineState> renderPipeline(const std::shared_ptr<Library>& lib, const std::string& vertex,
                                                        const std::string& fragment,
                                                        RenderPipelineColorAttachmentDescriptor color = {})
    {
        RenderPipelineDescriptor descriptor;
        descriptor.vertexFunction = lib->function(vertex);
        descriptor.fragmentFunction = lib->function(fragment);
        descriptor.colorAttachment = color;
        return device->makeRenderPipelineState(descriptor);
    }

    // A failed creation marks the test as failed but does not stop it, and the null pointer is
    // still returned.
    std::shared_ptr<Texture> texture(PixelFormat format, uint32_t width, uint32_t height, TextureUsage usage)
    {
        auto made = device->makeTexture(TextureDescriptor::texture2D(format, width, height, usage));
        EXPECT_TRUE(made);
        return made;
    }

    std::unique_ptr<HeadlessContext> context;
    std::shared_ptr<Device> device;
    std::shared_ptr<CommandQueue> queue;
};

// One pass into `target`, cleared opaque black, of six vertices drawn by
// `pipeline` with `solid` at fragment buffer 0 (or, when null, the four
// floats of `inlineColor` as inline bytes); waits for the GPU.
inline void drawSixVertices(CommandQueue& queue, const std::shared_ptr<RenderPipelineState>& pipeline,
                            const std::shared_ptr<Texture>& target, const std::shared_ptr<Buffer>& solid,
                            const float* inlineColor = nullptr)
{
    // No vertex buffer is bound, so the vertex function has to derive its positions from the
    // vertex index; six vertices make two triangles. Pixels they leave uncovered read back as the
    // clear colour. If `solid` is null, `inlineColor` must point to four floats.
    auto commandBuffer = queue.makeCommandBuffer();
    RenderPassDescriptor pass;
    pass.colorAttachment.texture = target;
    pass.colorAttachment.loadAction = LoadAction::clear;
    pass.colorAttachment.clearColor = {0, 0, 0, 1};
    auto render = commandBuffer->makeRenderCommandEncoder(pass);
    render->setRenderPipelineState(pipeline);
    if (solid)
        render->setFragmentBuffer(solid, 0, 0);
    else
        render->setFragmentBytes(inlineColor, 4 * sizeof(float), 0);
    render->drawPrimitives(PrimitiveType::triangle, 0, 6);
    render->endEncoding();
    commandBuffer->commit();
    commandBuffer->waitUntilCompleted();
}

// One bgra8Unorm pixel as its four bytes in memory.
struct Bgra {
    // The member order is the byte order in memory, which lets readBgra copy pixels straight into
    // an array of these.
    uint8_t b = 0, g = 0, r = 0, a = 0;
    friend bool operator==(const Bgra&, const Bgra&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Bgra& pixel)
{
    // The casts make the channels print as numbers; a uint8_t would be written as a character.
    return out << "(r " << int(pixel.r) << ", g " << int(pixel.g) << ", b " << int(pixel.b) << ", a " << int(pixel.a)
               << ")";
}

// Rows top to bottom, as getBytes returns them.
inline std::vector<Bgra> readBgra(const Texture& texture)
{
    // Widened before multiplying, so the pixel count is not computed in 32 bits. Rows are packed
    // at four bytes per pixel, so the texture's format must be that size.
    std::vector<Bgra> pixels(size_t{texture.width()} * texture.height());
    texture.getBytes(pixels.data(), size_t{texture.width()} * 4,
                     Region::make2D(0, 0, texture.width(), texture.height()), 0);
    return pixels;
}

// Splits the half into 1 sign, 5 exponent and 10 mantissa bits. Normal values regain their
// implicit leading bit, 0x400: 0x3C00 has exponent 15 and mantissa 0, giving 1024 * 2^(15-25) = 1.
// Exponent 0 has no such bit and scales by 2^-24; exponent 31 is infinity or NaN.
inline float halfToFloat(uint16_t half)
{
    const uint32_t sign = (half >> 15) & 1u;
    const uint32_t exponent = (half >> 10) & 0x1fu;
    const uint32_t mantissa = half & 0x3ffu;
    float value;
    if (exponent == 0)
        value = std::ldexp(static_cast<float>(mantissa), -24);
    else if (exponent == 31)
        value = mantissa ? NAN : INFINITY;
    else
        value = std::ldexp(static_cast<float>(mantissa | 0x400u), static_cast<int>(exponent) - 25);
    return sign ? -value : value;
}

// The expected value is on a 0 to 1 scale: 0.5 becomes 127.5, rounds to 128, and with the default
// tolerance accepts 127 to 129.
inline bool near(uint8_t actual, double expected01, int tolerance = 1)
{
    return std::abs(int(actual) - int(std::lround(expected01 * 255.0))) <= tolerance;
}

} // namespace halcyonite::gpu::testing
