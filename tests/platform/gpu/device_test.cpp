// What a device reports and makes, and who deletes GL objects.

#include <epoxy/gl.h>

#include <thread>

#include "GpuTestSupport.h"

namespace halcyonite::gpu::testing {
namespace {

class DeviceTest : public GpuTest {};

TEST_F(DeviceTest, ReportsAGl45CoreContextWithTheBindingsTheLayerUses)
{
    const DeviceLimits& limits = device->limits();
    EXPECT_FALSE(limits.renderer.empty());
    EXPECT_GE(limits.majorVersion * 10 + limits.minorVersion, 45);
    EXPECT_GE(limits.maxStorageBufferBindings, 2 * kMaxBindingIndex);
    EXPECT_GE(limits.maxImageUnits, kMaxBindingIndex);
    EXPECT_GE(limits.maxThreadsPerThreadgroup, 1024u);
    EXPECT_GT(limits.uniformBufferOffsetAlignment, 0u);
    EXPECT_FALSE(device->isNull());
}

struct FormatCase {
    PixelFormat format;
    uint32_t bytesPerPixel;
};

// Every format round-trips its bytes through replaceRegion and getBytes,
// also with padded rows and into a sub-region.
TEST_F(DeviceTest, EveryFormatRoundTripsItsBytesRowsTopFirst)
{
    const FormatCase cases[] = {
        {PixelFormat::r8Unorm, 1},    {PixelFormat::r16Float, 2},    {PixelFormat::r32Float, 4},
        {PixelFormat::rg16Float, 4},  {PixelFormat::rg32Float, 8},   {PixelFormat::rgba8Unorm, 4},
        {PixelFormat::bgra8Unorm, 4}, {PixelFormat::rgba16Float, 8}, {PixelFormat::rgba32Float, 16}};
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(std::string(pixelFormatInfo(c.format).name));
        EXPECT_EQ(pixelFormatInfo(c.format).bytesPerPixel, c.bytesPerPixel);
        const uint32_t width = 5, height = 3;
        auto made = texture(c.format, width, height, TextureUsage::shaderRead);
        ASSERT_TRUE(made);
        // Bytes chosen to be valid in every format (small positive halves and floats).
        const size_t pitch = size_t{width + 2} * c.bytesPerPixel; // padded rows
        std::vector<uint8_t> upload(pitch * height, 0xee);
        for (uint32_t y = 0; y < height; ++y)
            for (size_t i = 0; i < size_t{width} * c.bytesPerPixel; ++i)
                upload[y * pitch + i] = static_cast<uint8_t>(i % 2 == 1 ? 0x30 + y : 0x10 + i / 2);
        made->replaceRegion(Region::make2D(0, 0, width, height), 0, upload.data(), pitch);
        std::vector<uint8_t> back(pitch * height, 0xee);
        made->getBytes(back.data(), pitch, Region::make2D(0, 0, width, height), 0);
        EXPECT_EQ(back, upload);

        // One texel rewritten at (3, 2): only that texel changes.
        std::vector<uint8_t> texel(c.bytesPerPixel, 0x3c);
        made->replaceRegion(Region::make2D(3, 2, 1, 1), 0, texel.data(), c.bytesPerPixel);
        made->getBytes(back.data(), pitch, Region::make2D(0, 0, width, height), 0);
        for (uint32_t i = 0; i < c.bytesPerPixel; ++i)
            upload[2 * pitch + 3 * c.bytesPerPixel + i] = 0x3c;
        EXPECT_EQ(back, upload);
    }
}

TEST_F(DeviceTest, BadRegionsAndImpossibleTexturesAreRefused)
{
    auto made = texture(PixelFormat::rgba8Unorm, 4, 4, TextureUsage::shaderRead);
    std::vector<uint8_t> bytes(64);
    EXPECT_THROW(made->replaceRegion(Region::make2D(2, 2, 3, 1), 0, bytes.data(), 16), Error);
    EXPECT_THROW(made->getBytes(bytes.data(), 6, Region::make2D(0, 0, 2, 1), 0), Error);  // not whole pixels
    EXPECT_THROW(made->getBytes(bytes.data(), 4, Region::make2D(0, 0, 2, 1), 0), Error);  // row too short
    EXPECT_THROW(made->getBytes(bytes.data(), 16, Region::make2D(0, 0, 1, 1), 1), Error); // no level 1

    TextureDescriptor huge = TextureDescriptor::texture2D(PixelFormat::r8Unorm, device->limits().maxTextureSize + 1, 1);
    EXPECT_EQ(device->makeTexture(huge), nullptr);
    EXPECT_EQ(device->makeTexture(TextureDescriptor::texture2D(PixelFormat::r8Unorm, 0, 4)), nullptr);
    EXPECT_EQ(device->makeTexture(TextureDescriptor::texture2D(PixelFormat::invalid, 4, 4)), nullptr);
}

TEST_F(DeviceTest, ObjectsReleasedOnAnotherThreadAreDeletedOnTheRenderThread)
{
    auto buffer = device->makeBuffer(16);
    auto made = texture(PixelFormat::rgba8Unorm, 2, 2, TextureUsage::shaderRead);
    const GLuint bufferName = buffer->glName();
    const GLuint textureName = made->glName();
    ASSERT_TRUE(glIsBuffer(bufferName));

    // The GUI thread lets go of the last references; it has no context.
    std::thread other([&] {
        buffer.reset();
        made.reset();
    });
    other.join();
    EXPECT_TRUE(glIsBuffer(bufferName));
    EXPECT_TRUE(glIsTexture(textureName));

    // The next collection point on the render thread deletes them.
    queue->makeCommandBuffer();
    EXPECT_FALSE(glIsBuffer(bufferName));
    EXPECT_FALSE(glIsTexture(textureName));
}

TEST_F(DeviceTest, ObjectsReleasedOnTheRenderThreadGoAtOnce)
{
    auto buffer = device->makeBuffer(16);
    const GLuint name = buffer->glName();
    buffer.reset();
    EXPECT_FALSE(glIsBuffer(name));
}

TEST(HeadlessContextTest, SharedContextsSeeEachOthersTextures)
{
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    auto first = HeadlessContext::create();
    auto device = Device::makeForCurrentContext();
    auto made = device->makeTexture(TextureDescriptor::texture2D(PixelFormat::rgba8Unorm, 1, 1));
    const uint8_t pixel[4] = {10, 20, 30, 40};
    made->replaceRegion(Region::make2D(0, 0, 1, 1), 0, pixel, 4);
    glFinish();

    HeadlessContextOptions options;
    options.shareWith = first.get();
    auto second = HeadlessContext::create(options);
    EXPECT_TRUE(second->isCurrent());
    EXPECT_FALSE(first->isCurrent());
    uint8_t seen[4] = {};
    glGetTextureImage(made->glName(), 0, GL_RGBA, GL_UNSIGNED_BYTE, sizeof seen, seen);
    EXPECT_EQ(std::vector<uint8_t>(seen, seen + 4), std::vector<uint8_t>(pixel, pixel + 4));
    second.reset();
    first->makeCurrent();
    made.reset();
    device.reset();
}

} // namespace
} // namespace halcyonite::gpu::testing
