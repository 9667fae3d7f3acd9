// What a device reports and makes, and who deletes GL objects.

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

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

const char* kRenewalShaders = R"(// shaders of the context renewal test
//@vertex upper_half
void main() {
    // Corners 0 1 2, then 1 2 3, of the quad over y in [0, 1].
    int corner = gl_VertexID % 3 + gl_VertexID / 3;
    gl_Position = vec4((corner & 1) == 1 ? 1.0 : -1.0, float(corner >> 1), 0.0, 1.0);
}

//@fragment paint
layout(std430, binding = HL_BUFFER(0)) readonly buffer Paint { vec4 paint; };
layout(location = 0) out vec4 painted;
void main() { painted = paint; }
)";

// A device on a context of a share group that another context (standing for
// Qt Quick's) keeps alive, the way the render thread has it.
struct RenewableContext {
    RenewableContext()
    {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        anchor = HeadlessContext::create();
        shared.shareWith = anchor.get();
        context = HeadlessContext::create(shared);
        device = Device::makeForCurrentContext();
        device->setValidation(true);
        queue = device->makeCommandQueue();
        library = device->makeLibrary(std::vector<ShaderSource>{{"renewal.glsl", kRenewalShaders}});
    }
    ~RenewableContext()
    {
        queue.reset();
        library.reset();
        device.reset();
        context.reset();
        anchor.reset();
    }

    // A new context made current, then the old one destroyed;
    // `beforeTheOldOneGoes` runs with the old one still current.
    void renew(const std::function<void()>& beforeTheOldOneGoes = {})
    {
        queue->waitUntilIdle();
        device->renewContext([&] {
            if (beforeTheOldOneGoes)
                beforeTheOldOneGoes();
            context = HeadlessContext::create(shared);
            return true;
        });
    }

    std::shared_ptr<RenderPipelineState> pipeline()
    {
        RenderPipelineDescriptor descriptor;
        descriptor.vertexFunction = library->function("upper_half");
        descriptor.fragmentFunction = library->function("paint");
        return device->makeRenderPipelineState(descriptor);
    }

    std::shared_ptr<Texture> target()
    {
        return device->makeTexture(TextureDescriptor::texture2D(PixelFormat::bgra8Unorm, 4, 4,
                                                                TextureUsage::renderTarget | TextureUsage::shaderRead));
    }

    // Whether `pipeline` paints the top half of `into` in `red` over black,
    // row 0 at the top.
    bool drawsTopHalf(const std::shared_ptr<RenderPipelineState>& pipeline, const std::shared_ptr<Texture>& into,
                      uint8_t red)
    {
        const float color[4] = {red / 255.0f, 0, 0, 1};
        drawSixVertices(*queue, pipeline, into, device->makeBuffer(color, sizeof color));
        return paintedTopHalf(*into, red);
    }

    // The same, the paint given as a buffer, or as inline bytes when null.
    bool drawsTopHalfWith(const std::shared_ptr<RenderPipelineState>& pipeline, const std::shared_ptr<Texture>& into,
                          const std::shared_ptr<Buffer>& paint, uint8_t red)
    {
        const float color[4] = {red / 255.0f, 0, 0, 1};
        drawSixVertices(*queue, pipeline, into, paint, color);
        return paintedTopHalf(*into, red);
    }

    static bool paintedTopHalf(Texture& into, uint8_t red)
    {
        const auto pixels = readBgra(into);
        for (uint32_t y = 0; y < 4; ++y)
            for (uint32_t x = 0; x < 4; ++x)
                if (pixels[y * 4 + x] != (y < 2 ? Bgra{0, 0, red, 255} : Bgra{0, 0, 0, 255}))
                    return false;
        return true;
    }

    std::unique_ptr<HeadlessContext> anchor;
    HeadlessContextOptions shared;
    std::unique_ptr<HeadlessContext> context;
    std::shared_ptr<Device> device;
    std::shared_ptr<CommandQueue> queue;
    std::shared_ptr<Library> library;
};

// After the context is made anew: what the share group holds (programs,
// textures, buffers) draws on and is still deleted when let go; the old
// context's own objects (program pipelines, framebuffers, the vertex array,
// its fixed state) are made again as they are used; and a name made in the
// old context is never deleted in the new one, let go on the render thread
// or on another, where a new context has given the same number to another
// object.
TEST(ContextRenewalTest, TheOldContextsOwnNamesAreMadeAgainAndNeverDeletedInTheNewOne)
{
    RenewableContext gpu;
    auto kept = gpu.pipeline();
    auto keptTarget = gpu.target();
    auto stale = gpu.pipeline();
    auto staleTarget = gpu.target();
    auto staleOnAnotherThread = gpu.target();
    auto buffer = gpu.device->makeBuffer(16);
    ASSERT_TRUE(kept && keptTarget && stale && staleTarget && staleOnAnotherThread && buffer);
    ASSERT_TRUE(gpu.drawsTopHalf(stale, staleTarget, 255));
    ASSERT_TRUE(gpu.drawsTopHalf(kept, staleOnAnotherThread, 255));
    ASSERT_TRUE(gpu.drawsTopHalf(kept, keptTarget, 255));
    const auto generation = gpu.device->contextGeneration();

    gpu.renew();
    EXPECT_EQ(gpu.device->contextGeneration(), generation + 1);
    // Made before, drawn with after: program, pipeline and target alike.
    EXPECT_TRUE(gpu.drawsTopHalf(kept, keptTarget, 128)) << "made before the renewal";
    auto made = gpu.pipeline();
    auto madeTarget = gpu.target();
    EXPECT_TRUE(gpu.drawsTopHalf(made, madeTarget, 64)) << "made after the renewal";
    const GLuint pipelines[] = {kept->glProgramPipeline(), made->glProgramPipeline()};
    const GLuint framebuffers[] = {keptTarget->renderFramebuffer(), madeTarget->renderFramebuffer()};
    const GLuint bufferName = buffer->glName();

    std::thread other([&] { staleOnAnotherThread.reset(); });
    other.join();
    stale.reset();
    staleTarget.reset();
    buffer.reset();
    gpu.device->collectGarbage();
    for (const GLuint name : pipelines)
        EXPECT_TRUE(glIsProgramPipeline(name)) << "program pipeline " << name << " deleted";
    for (const GLuint name : framebuffers)
        EXPECT_TRUE(glIsFramebuffer(name)) << "framebuffer " << name << " deleted";
    EXPECT_FALSE(glIsBuffer(bufferName)) << "a shared object let go after the renewal is deleted still";
    EXPECT_TRUE(gpu.drawsTopHalf(made, madeTarget, 32));
    EXPECT_TRUE(gpu.drawsTopHalf(kept, keptTarget, 16));
}

// Every buffer of the share group that is mapped now (render thread).
std::vector<GLuint> mappedBuffers()
{
    std::vector<GLuint> mapped;
    for (GLuint name = 1; name < 4096; ++name) {
        GLint isMapped = GL_FALSE;
        if (glIsBuffer(name))
            glGetNamedBufferParameteriv(name, GL_BUFFER_MAPPED, &isMapped);
        if (isMapped)
            mapped.push_back(name);
    }
    return mapped;
}

// A buffer's mapping is the buffer's in GL, yet a driver may keep it with the
// context that mapped it: none is left mapped when that context goes. Shared
// buffers are mapped again in the new one with their bytes, what the CPU
// writes there reaches the GPU, and inline bytes still do.
TEST(ContextRenewalTest, NoMappingOutlivesItsContextAndSharedBuffersKeepTheirBytes)
{
    RenewableContext gpu;
    auto pipeline = gpu.pipeline();
    auto target = gpu.target();
    const float red[4] = {200 / 255.0f, 0, 0, 1};
    auto paint = gpu.device->makeBuffer(red, sizeof red);
    ASSERT_TRUE(paint && pipeline && target);
    ASSERT_TRUE(gpu.drawsTopHalfWith(pipeline, target, paint, 200));
    ASSERT_TRUE(gpu.drawsTopHalfWith(pipeline, target, nullptr, 100)) << "inline bytes";
    const GLuint paintName = paint->glName();
    const std::vector<GLuint> mappedBefore = mappedBuffers();
    ASSERT_NE(std::find(mappedBefore.begin(), mappedBefore.end(), paintName), mappedBefore.end());
    ASSERT_GE(mappedBefore.size(), 2u) << "the shared buffer and a block of inline bytes";

    std::vector<GLuint> mappedAsTheOldContextWent;
    gpu.renew([&] { mappedAsTheOldContextWent = mappedBuffers(); });
    EXPECT_EQ(mappedAsTheOldContextWent, std::vector<GLuint>{}) << "mapped in a context destroyed";

    const std::vector<GLuint> mappedNow = mappedBuffers();
    EXPECT_NE(std::find(mappedNow.begin(), mappedNow.end(), paintName), mappedNow.end()) << "mapped again";
    ASSERT_NE(paint->contents(), nullptr);
    EXPECT_EQ(std::memcmp(paint->contents(), red, sizeof red), 0) << "the bytes written before";
    static_cast<float*>(paint->contents())[0] = 50 / 255.0f;
    EXPECT_TRUE(gpu.drawsTopHalfWith(pipeline, target, paint, 50)) << "written after the renewal";
    EXPECT_TRUE(gpu.drawsTopHalfWith(pipeline, target, nullptr, 150)) << "inline bytes after the renewal";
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
