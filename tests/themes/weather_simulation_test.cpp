// The weather on a real GPU (Mesa llvmpipe): rain that falls, slants with the
// wind, splashes and comes back at the top; snow that settles along the
// bottom and melts; clouds that drift, on every surface drawn in turn;
// lightning that strikes within its longest wait; state that stays finite
// whatever the settings hold; and the pictures the four looks make.
//
// Set HALCYONITE_WEATHER_SCREENSHOTS to a folder to have the pictures test
// write weather-rain.png, weather-snow.png, weather-fog.png and
// weather-storm.png there (640 x 360).

#include <QDir>
#include <QImage>
#include <QRectF>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "engine/FrameContext.h"
#include "engine/UniformFill.h"
#include "platform/gpu/GpuTestSupport.h"
#include "render/DisplayContext.h"
#include "render/SharedFieldBuilder.h"
#include "render/SimulationUniforms.h"
#include "settings/SettingsSnapshot.h"
#include "themes/WeatherTheme.h"

namespace halcyonite {
namespace {

using gpu::testing::Bgra;

// One record of the rain or snow buffer, as the kernels lay it out.
struct Particle {
    // One record is ten packed floats, 40 bytes. The tests read x and y as fractions of the
    // display, with y running from 0 at the top edge to 1 at the bottom, and vx and vy as such
    // fractions per second. A depth of 1 is the nearest. For a landed flake, surface is the height
    // of the snow under it, again as a fraction of the display.
    float x, y, vx, vy, age, seed, size, state, depth, surface;
};
// The buffers are copied byte for byte into this struct, so a field added on one side alone would
// shift each later record without any other sign of it.
static_assert(sizeof(Particle) == WeatherTheme::particleRecordBytes);

// Values of Particle::state. The tests also rely on a third value, 0, for a record that has not
// been born.
constexpr float kFalling = 1.0f;
constexpr float kSplashingOrLanded = 2.0f;

// The lightning state, as the kernel lays it out.
struct Lightning {
    // The tests hold flash and bolt against thresholds between 0 and 1, and boltX is a place
    // across the display from 0 to 1. The number of strikes is kept as a float, like the rest of
    // the record.
    float countdown, flash, boltX, seed, age, strikes, bolt, started;
};
static_assert(sizeof(Lightning) == 32);

// A plain function with one fixed signature, so that std::transform can take it by name.
float halfToFloat(std::uint16_t half)
{
    return gpu::testing::halfToFloat(half);
}

// Reads mip level 0 of a texture that holds a single 16-bit float in each texel. The rows come
// back with no padding, so the cell at (x, y) is element y * width + x, with row 0 at the top.
std::vector<float> readHalfTexture(const gpu::Texture& texture)
{
    std::vector<std::uint16_t> halves(std::size_t{texture.width()} * texture.height());
    // The row pitch is two bytes a cell: a grid 120 cells wide has rows of 240 bytes. A format
    // with more channels would need a larger pitch and a larger vector.
    texture.getBytes(halves.data(), std::size_t{texture.width()} * 2,
                     gpu::Region::make2D(0, 0, texture.width(), texture.height()), 0);
    std::vector<float> values(halves.size());
    std::transform(halves.begin(), halves.end(), values.begin(), halfToFloat);
    return values;
}

// True for an empty range. One NaN or infinity among the values is enough to make it false.
bool allFinite(const float* values, std::size_t count)
{
    return std::all_of(values, values + count, [](float v) { return std::isfinite(v); });
}

// The grid the display manager gives a display of this many points, at its
// usual grid scale of 0.7.
GridSize gridFor(std::uint32_t width, std::uint32_t height)
{
    // Points become cells of 8 points, held to a least number, then scaled by 7/10 and held to a
    // floor. For 1280 x 720 that is 160 * 7 / 10 = 112, raised to 120, and 90 * 7 / 10 = 63,
    // raised to 68, so the grid is 120 x 68. A width of 2560 gives 320 * 7 / 10 = 224.
    const auto scaled = [](std::uint32_t points, std::uint32_t least, std::uint32_t floor) {
        // Whole-number arithmetic: the product is formed before the division, because 7 / 10 by
        // itself would be 0.
        const std::uint32_t cells = std::max(points / 8, least) * 7 / 10;
        return cells > floor ? cells : floor;
    };
    return {scaled(width, 160, 120), scaled(height, 90, 68)};
}

// A display of 1280 x 720 points with the grid the display manager gives it.
DisplayContext display(std::uint32_t id = 1)
{
    // The grid set here has to be the one the surface is built with. makeSurface() takes its
    // default from this same function, so the two agree unless a test changes one of them.
    DisplayContext context;
    context.id = id;
    context.frameGlobal = QRectF(0, 0, 1280, 720);
    context.visibleFrameGlobal = context.frameGlobal;
    context.gridSize = gridFor(1280, 720);
    return context;
}

// The weather with every effect off; each test turns on what it watches.
WeatherParameters calmWeather()
{
    // Just the five switches change. The other settings keep their defaults, ambientDimness among
    // them, so a test that needs a wholly clear picture has to set that to 0 itself.
    WeatherParameters weather;
    weather.rainEnabled = false;
    weather.snowEnabled = false;
    weather.fogEnabled = false;
    weather.sunEnabled = false;
    weather.lightningEnabled = false;
    return weather;
}

class WeatherSimulationTest : public gpu::testing::GpuTest {
protected:
    void SetUp() override
    {
        // The base class goes first, because the theme and the builder are made from its device.
        GpuTest::SetUp();
        auto library = device->makeDefaultLibrary();
        // The pixel format has to match the target that draw() makes, since the render pipelines
        // are built for it.
        theme = std::make_unique<WeatherTheme>(device, library, gpu::PixelFormat::bgra8Unorm);
        builder = std::make_unique<SharedFieldBuilder>(device, library);
    }

    void TearDown() override
    {
        // The theme and the builder let go of their GPU objects before the base class takes down
        // what they were made from.
        theme.reset();
        builder.reset();
        GpuTest::TearDown();
    }

    // Builds the textures and buffers that carry one surface's weather from frame to frame. A test
    // that wants fresh weather makes a new surface; one that wants the weather to go on passes the
    // same surface again.
    SharedFieldResources makeSurface(GridSize grid = display().gridSize)
    {
        auto made = builder->makeResources(grid);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns one. After a failure the caller gets an empty set of resources.
        EXPECT_TRUE(made.has_value());
        return made ? std::move(*made) : SharedFieldResources{};
    }

    // The block the renderer fills for the weather theme at `time`.
    SimulationUniforms block(const WeatherParameters& weather, float time, float dt = 1.0f / 60.0f,
                             const DisplayContext& shown = display())
    {
        // Going through the settings and UniformFill gives the kernels the numbers the settings
        // lead to, not numbers made up by the test. Tests also call this without a step, just to
        // read a derived value such as weatherRainCount.
        auto settings = std::make_shared<SettingsSnapshot>();
        settings->theme = Theme::weather;
        settings->masterIntensity = 1.0f;
        settings->lineBrightness = 1.35f;
        settings->tint = {0.92f, 0.95f, 1.0f};
        settings->weather = weather;
        FrameContext frame;
        frame.dt = dt;
        frame.time = time;
        frame.settings = settings;
        return fill.fill(frame, shown);
    }

    // One frame of the weather kernels on `surface`, run to the end.
    void step(SharedFieldResources& surface, const SimulationUniforms& uniforms)
    {
        // Each frame gets its own command buffer, and the encoder has to be ended before the
        // buffer is committed. The wait at the end lets the caller read the buffers and textures
        // on the CPU straight away, and makes sure a frame has finished before the next one builds
        // on it.
        auto commandBuffer = queue->makeCommandBuffer();
        auto encoder = commandBuffer->makeComputeCommandEncoder();
        theme->encodeSimulation(*encoder, surface, uniforms, {}); // the drawable: not read by the weather
        encoder->endEncoding();
        commandBuffer->commit();
        commandBuffer->waitUntilCompleted();
    }

    // Runs `seconds` of weather at `dt`, calling `watch` after each frame.
    float run(SharedFieldResources& surface, const WeatherParameters& weather, float fromTime, float seconds, float dt,
              const std::function<void(const SimulationUniforms&)>& watch = {})
    {
        // The clock moves before the step, so the first frame runs at fromTime + dt. The time
        // returned is that of the last frame; passing it to the next run carries the same weather
        // on without a jump.
        float time = fromTime;
        // Rounded, not cut off: the quotient of two floats can fall just below a whole number, and
        // a plain cast would then lose a frame. 0.1 s at 1/60 s gives 6 frames.
        const int frames = static_cast<int>(std::lround(seconds / dt));
        for (int i = 0; i < frames; ++i) {
            time += dt;
            const SimulationUniforms uniforms = block(weather, time, dt);
            step(surface, uniforms);
            // The step has waited for the GPU, so watch sees the state this very frame left
            // behind.
            if (watch)
                watch(uniforms);
        }
        return time;
    }

    // Copies the whole buffer, including records past the count in use. Being a copy, it keeps its
    // values when later frames write to the buffer, which lets a test compare two frames.
    static std::vector<Particle> particles(const gpu::Buffer& buffer)
    {
        std::vector<Particle> records(buffer.length() / sizeof(Particle));
        std::memcpy(records.data(), buffer.contents(), records.size() * sizeof(Particle));
        return records;
    }

    // Takes the one record at the start of the buffer, again as a copy.
    static Lightning lightning(const gpu::Buffer& buffer)
    {
        Lightning state;
        std::memcpy(&state, buffer.contents(), sizeof state);
        return state;
    }

    // The composite, then the rain and the snow, on a transparent drawable.
    std::vector<Bgra> draw(const SharedFieldResources& surface, const SimulationUniforms& uniforms, std::uint32_t width,
                           std::uint32_t height)
    {
        // The target is drawn to and then read back. Its size is the caller's choice and need not
        // be that of the display in the uniforms.
        auto target = texture(gpu::PixelFormat::bgra8Unorm, width, height,
                              gpu::TextureUsage::renderTarget | gpu::TextureUsage::shaderRead);
        gpu::RenderPassDescriptor pass;
        pass.colorAttachment.texture = target;
        pass.colorAttachment.loadAction = gpu::LoadAction::clear;
        // Cleared to nothing, alpha included, so a pixel with an alpha above 0 was put there by
        // the weather.
        pass.colorAttachment.clearColor = {0, 0, 0, 0};
        const UniformFloat2 size{static_cast<float>(width), static_cast<float>(height)};
        const UniformFloat4 tint{0.92f, 0.95f, 1.0f, 0.0f};
        auto commandBuffer = queue->makeCommandBuffer();
        auto encoder = commandBuffer->makeRenderCommandEncoder(pass);
        // The composite the engine draws for the block's sun and snow, as
        // the renderer chooses it from the same settings.
        SettingsSnapshot settings;
        // updateResources() has to come before renderPipeline() is asked for, since the pipeline
        // depends on these two switches. They are read back from the block so that the pipeline
        // and the uniforms cannot disagree.
        settings.weather.sunEnabled = uniforms.weatherSunEnabled != 0;
        settings.weather.snowEnabled = uniforms.weatherSnowEnabled != 0;
        theme->updateResources(settings);
        encoder->setRenderPipelineState(theme->renderPipeline());
        // The slots are a contract with the composite's fragment shader: textures 0 to 2 are the
        // veil, the settled snow and the clouds; the block, the size and the tint are values 0 to
        // 2; the lightning state is buffer 3.
        encoder->setFragmentTexture(surface.weatherPrecipTexture, 0);
        encoder->setFragmentTexture(surface.weatherSnowAccumTexture, 1);
        encoder->setFragmentTexture(surface.currentFog(), 2);
        encoder->setFragmentValue(uniforms, 0);
        encoder->setFragmentValue(size, 1);
        encoder->setFragmentValue(tint, 2);
        encoder->setFragmentBuffer(surface.weatherLightningStateBuffer, 0, 3);
        // Three vertices with no vertex buffer bound here: a single triangle carries the composite
        // over the target.
        encoder->drawPrimitives(gpu::PrimitiveType::triangle, 0, 3);
        // Drawn in the same pass after the composite, so that drops and flakes lie over it.
        theme->encodeParticleDraws(*encoder, surface, uniforms, size);
        encoder->endEncoding();
        commandBuffer->commit();
        commandBuffer->waitUntilCompleted();
        return gpu::testing::readBgra(*target);
    }

    std::unique_ptr<WeatherTheme> theme;
    std::unique_ptr<SharedFieldBuilder> builder;
    UniformFill fill;
};

// ---- Rain ----

TEST_F(WeatherSimulationTest, RainFallsAndComesBackAtTheTop)
{
    // With splashes off a drop has no state but falling, so the sawtooth of its y can be followed
    // frame by frame: it either grows by one frame's fall or jumps back above the top.
    WeatherParameters weather = calmWeather();
    weather.rainEnabled = true;
    weather.rain.splashEnabled = false;
    SharedFieldResources surface = makeSurface();
    const std::uint32_t count = block(weather, 0.0f).weatherRainCount;
    // The lower bound keeps the loops over the drops from passing because there is next to nothing
    // to loop over.
    ASSERT_GT(count, 100u);
    ASSERT_LT(count, 640u);

    // A single frame, so that `before` holds real positions. Without it the first comparison would
    // be against unborn records at 0.
    float time = run(surface, weather, 0.0f, 1.0f / 60.0f, 1.0f / 60.0f); // every drop born
    std::vector<Particle> before = particles(*surface.weatherRainBuffer);
    std::vector<int> wraps(count, 0);
    const float dt = 1.0f / 60.0f;
    // A failed ASSERT in this lambda leaves the lambda, not the test: the run goes on with the
    // next frame.
    run(surface, weather, time, 2.0f, dt, [&](const SimulationUniforms&) {
        const std::vector<Particle> now = particles(*surface.weatherRainBuffer);
        for (std::uint32_t i = 0; i < count; ++i) {
            ASSERT_EQ(now[i].state, kFalling) << "drop " << i;
            ASSERT_GE(now[i].x, 0.0f);
            ASSERT_LT(now[i].x, 1.0f);
            // Falling makes y grow, so a smaller y can only mean that the drop was put back.
            if (now[i].y < before[i].y) {
                // Came back: above the top edge, to fall again.
                ASSERT_LT(now[i].y, 0.0f) << "drop " << i;
                ++wraps[i];
            } else {
                // Fell by its speed for one frame.
                ASSERT_NEAR(now[i].y - before[i].y, now[i].vy * dt, 1e-4f) << "drop " << i;
                ASSERT_GT(now[i].vy, 0.3f);
            }
        }
        // The next frame is measured from this one, so the copy has to come after the loop.
        before = now;
    });
    // A drop crosses the display in well under two seconds.
    EXPECT_TRUE(std::all_of(wraps.begin(), wraps.end(), [](int n) { return n >= 1; }));
    // Records past the count are never touched.
    const std::vector<Particle> all = particles(*surface.weatherRainBuffer);
    // The state is 0 until a record is born, so any other value here means the kernel ran past
    // weatherRainCount.
    for (std::size_t i = count; i < all.size(); ++i)
        ASSERT_EQ(all[i].state, 0.0f) << "drop " << i;
}

TEST_F(WeatherSimulationTest, RainSlantsWithTheWind)
{
    struct Case {
        float direction; // 0 to the right, 90 down, 180 to the left
        int sign;
    };
    // The sign follows the cosine of the angle: 60 degrees still leans right (0.5), 120 leans left
    // (-0.5), and 90 has no sideways part, so its drops must fall straight.
    for (const Case& c : {Case{0.0f, 1}, Case{60.0f, 1}, Case{120.0f, -1}, Case{180.0f, -1}, Case{90.0f, 0}}) {
        SCOPED_TRACE(c.direction);
        WeatherParameters weather = calmWeather();
        weather.rainEnabled = true;
        weather.sharedWindDirection = c.direction;
        weather.sharedWindSpeed = 2.0f;
        SharedFieldResources surface = makeSurface();
        run(surface, weather, 0.0f, 0.1f, 1.0f / 60.0f);
        const std::uint32_t count = block(weather, 0.0f).weatherRainCount;
        const std::vector<Particle> drops = particles(*surface.weatherRainBuffer);
        // The velocities are fractions of the width and of the height, so they have to be turned
        // into points before they are divided. With vx = 0.1 and vy = 1 the slant is 128 / 720,
        // about 0.18, although the raw ratio is 0.1.
        double slant = 0.0;
        for (std::uint32_t i = 0; i < count; ++i)
            slant += (drops[i].vx * 1280.0) / (drops[i].vy * 720.0); // on screen, across per down
        // The mean is what counts, so single drops may differ from it.
        slant /= count;
        if (c.sign == 0) {
            EXPECT_NEAR(slant, 0.0, 0.02);
        } else {
            // Multiplying by the sign lets one bound serve both sides: a slant of -0.2 with sign
            // -1 becomes 0.2.
            EXPECT_GT(slant * c.sign, 0.15);
        }
    }
}

TEST_F(WeatherSimulationTest, DropsSplashOnlyWhenSplashesAreOnAndDrawn)
{
    // The amount is a percentage of the drops. The last two cases turn splashes off in two
    // separate ways, by the switch and by an amount of 0, and each has to be enough alone.
    struct Case {
        const char* what;
        bool enabled;
        float amount;
        bool splashes;
    };
    for (const Case& c : {Case{"all drops splash", true, 100.0f, true}, Case{"half", true, 50.0f, true},
                          Case{"switched off", false, 100.0f, false}, Case{"none of them", true, 0.0f, false}}) {
        SCOPED_TRACE(c.what);
        WeatherParameters weather = calmWeather();
        weather.rainEnabled = true;
        weather.rain.splashEnabled = c.enabled;
        weather.rain.splash = c.amount;
        SharedFieldResources surface = makeSurface();
        const std::uint32_t count = block(weather, 0.0f).weatherRainCount;
        // Read once, since the weather and the display stay the same for the whole run.
        const float ground = block(weather, 0.0f).weatherBottomCollisionY;
        const float band = block(weather, 0.0f).weatherBottomBandHeight;
        int mostSplashing = 0;
        run(surface, weather, 0.0f, 1.5f, 1.0f / 60.0f, [&](const SimulationUniforms&) {
            const std::vector<Particle> drops = particles(*surface.weatherRainBuffer);
            int splashing = 0;
            for (std::uint32_t i = 0; i < count; ++i) {
                if (drops[i].state != kSplashingOrLanded)
                    continue;
                ++splashing;
                // The ground is a band seen in depth: the nearest drops
                // meet it at the bottom, the farthest a band higher.
                ASSERT_NEAR(drops[i].y, ground - (1.0f - drops[i].depth) * band, 1e-5f)
                    << "a splash sits where the drop hit the ground";
            }
            // The peak over the run is kept, not the last frame's number, since the number of
            // drops splashing varies from frame to frame.
            mostSplashing = std::max(mostSplashing, splashing);
        });
        if (c.splashes) {
            EXPECT_GT(mostSplashing, 5);
        } else {
            EXPECT_EQ(mostSplashing, 0);
        }
    }
}

// ---- Snow ----

// How much snow lies on the display: the sum of the settled-snow cells, in
// rows; and how much of it is in the upper half.
struct SettledSnow {
    // Three measures of the same texture. Dividing by the width turns the sum into the mean depth
    // of a column: 120 full cells on a grid 120 wide make 1 row. bottomRowFill is 1 when the last
    // row is full from side to side. upperHalf is left undivided, because it is only compared with
    // 0.
    double rows = 0.0;
    double upperHalf = 0.0;
    double bottomRowFill = 0.0;
};

SettledSnow settledSnow(const gpu::Texture& texture)
{
    const std::vector<float> cells = readHalfTexture(texture);
    SettledSnow snow;
    const std::uint32_t w = texture.width();
    const std::uint32_t h = texture.height();
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            const float v = cells[std::size_t{y} * w + x];
            snow.rows += v / w;
            // Row 0 is the top, so on a grid of 68 rows these are rows 0 to 33.
            if (y < h / 2)
                snow.upperHalf += v;
            if (y == h - 1)
                snow.bottomRowFill += v / w;
        }
    return snow;
}

TEST_F(WeatherSimulationTest, SnowSettlesAlongTheBottomAndPilesUp)
{
    // One surface is carried through four stages of 5 s, 150 frames each, and the depth is taken
    // after each stage. The same surface is then used to watch the snow melt.
    WeatherParameters weather = calmWeather();
    weather.snowEnabled = true;
    weather.snow.rate = 8.0f;
    weather.snow.accumulate = 2.0f;
    SharedFieldResources surface = makeSurface();
    const float dt = 1.0f / 30.0f;

    std::vector<double> depth;
    float time = 0.0f;
    for (int stage = 0; stage < 4; ++stage) {
        time = run(surface, weather, time, 5.0f, dt);
        const SettledSnow snow = settledSnow(*surface.weatherSnowAccumTexture);
        EXPECT_EQ(snow.upperHalf, 0.0) << "snow settles only along the bottom";
        depth.push_back(snow.rows);
    }
    // Each stage has to add more than a tenth of a row, so growth that has stalled fails as well
    // as loss.
    for (std::size_t i = 1; i < depth.size(); ++i)
        EXPECT_GT(depth[i], depth[i - 1] + 0.1) << "after " << 5 * (i + 1) << " s";
    EXPECT_GT(settledSnow(*surface.weatherSnowAccumTexture).bottomRowFill, 0.9);

    // Flakes come to rest on the snow's surface (which their own landing has
    // just raised a little), not sunk to the ground beneath it.
    const std::vector<Particle> flakes = particles(*surface.weatherSnowBuffer);
    // Just the records in use are looked at; the rest of the buffer holds no flakes.
    const std::uint32_t count = block(weather, time).weatherSnowCount;
    int landed = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (flakes[i].state != kSplashingOrLanded)
            continue;
        ++landed;
        // 0.02 of the display is about 1.4 rows of 68, so the flake must lie on snow deeper than
        // the bottom row. The next check turns that height into a y from the top; its tolerance of
        // 0.01, about 0.7 of a row, leaves room for snow that landed after the flake came to rest.
        EXPECT_GT(flakes[i].surface, 0.02f) << "flake " << i;
        EXPECT_NEAR(flakes[i].y, 1.0f - flakes[i].surface, 0.01f) << "flake " << i;
    }
    EXPECT_GT(landed, 0);

    // Snow that no longer stays melts away in patches.
    weather.snow.accumulate = 0.0f;
    // Accumulation was set to 0 just before, so new snow cannot hide what melts.
    weather.snow.melt = 1.2f;
    const double before = settledSnow(*surface.weatherSnowAccumTexture).rows;
    run(surface, weather, time, 5.0f, dt);
    EXPECT_LT(settledSnow(*surface.weatherSnowAccumTexture).rows, before);
}

TEST_F(WeatherSimulationTest, SnowThatIsSetNotToStayLeavesNothing)
{
    // Exactly 0 is asked for, not a small amount: with accumulate at 0 no cell of the settled snow
    // may be written above nothing. The veil lives in a texture of its own, which shows that it
    // did snow during the run.
    WeatherParameters weather = calmWeather();
    weather.snowEnabled = true;
    weather.snow.rate = 8.0f;
    weather.snow.accumulate = 0.0f;
    SharedFieldResources surface = makeSurface();
    run(surface, weather, 0.0f, 6.0f, 1.0f / 30.0f);
    EXPECT_EQ(settledSnow(*surface.weatherSnowAccumTexture).rows, 0.0);
    // The veil of falling snow is there all the same.
    const std::vector<float> veil = readHalfTexture(*surface.weatherPrecipTexture);
    EXPECT_GT(*std::max_element(veil.begin(), veil.end()), 0.05f);
}

// ---- Clouds ----

TEST_F(WeatherSimulationTest, CloudsChangeOnEachOfTwoSurfacesDrawnInTurn)
{
    // A display and the preview, drawn one after the other every frame: the
    // clouds of both must keep moving, at every cloud speed.
    for (const float speed : {0.1f, 0.2f, 0.3f}) {
        SCOPED_TRACE(speed);
        // The clouds take a step once in fogStride(speed) frames. If that were counted over both
        // surfaces together, a stride of 2 could give one surface every step and leave the other
        // still; the alternating order below would show it.
        WeatherParameters weather = calmWeather();
        weather.fogEnabled = true;
        weather.fog.speed = speed;
        weather.fog.coverage = 0.6f;
        SharedFieldResources desktop = makeSurface();
        // The grid is written twice, here and in previewDisplay, and the two must stay equal: one
        // sizes the textures, the other goes into the uniforms.
        SharedFieldResources preview = makeSurface({64, 36});
        DisplayContext previewDisplay = display(DisplayContext::previewDisplayID);
        previewDisplay.frameGlobal = QRectF(0, 0, 640, 360);
        previewDisplay.gridSize = {64, 36};

        // Taken before the first frame, so that a change made by that frame is counted too.
        std::vector<float> lastDesktop = readHalfTexture(*desktop.currentFog());
        std::vector<float> lastPreview = readHalfTexture(*preview.currentFog());
        int desktopChanges = 0;
        int previewChanges = 0;
        float time = 0.0f;
        const float dt = 1.0f / 60.0f;
        for (int frame = 0; frame < 12; ++frame) {
            time += dt;
            step(desktop, block(weather, time, dt));
            step(preview, block(weather, time, dt, previewDisplay));
            std::vector<float> nowDesktop = readHalfTexture(*desktop.currentFog());
            std::vector<float> nowPreview = readHalfTexture(*preview.currentFog());
            // An exact comparison is right here: a frame that skips the clouds must leave the
            // visible field as it was, to the last bit.
            desktopChanges += nowDesktop != lastDesktop ? 1 : 0;
            previewChanges += nowPreview != lastPreview ? 1 : 0;
            lastDesktop = std::move(nowDesktop);
            lastPreview = std::move(nowPreview);
        }
        // Twelve frames at a stride of 2 make 6 changes, at a stride of 3 they make 4. Too many
        // changes fail as well as too few. A stride that does not divide 12 would be rounded down
        // here.
        const int expected = 12 / static_cast<int>(WeatherTheme::fogStride(speed));
        EXPECT_EQ(desktopChanges, expected);
        EXPECT_EQ(previewChanges, expected);
        EXPECT_TRUE(allFinite(lastDesktop.data(), lastDesktop.size()));
    }
}

// How far the cloud field of `after` lies to the right of `before`, in cells:
// the shift that matches them best.
int bestShift(const std::vector<float>& before, const std::vector<float>& after, int width, int height)
{
    // Tries each shift from -30 to 30 and keeps the one with the smallest mean squared difference.
    // The grid has to be wider than 30 cells so that some columns overlap at every shift. Between
    // equal errors the first one tried wins, so two perfectly even fields give -30, not 0.
    int best = 0;
    double bestError = std::numeric_limits<double>::max();
    for (int shift = -30; shift <= 30; ++shift) {
        double error = 0.0;
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = std::max(0, shift); x < std::min(width, width + shift); ++x) {
                const double d = after[std::size_t(y) * width + x] - before[std::size_t(y) * width + x - shift];
                error += d * d;
                ++n;
            }
        // The mean and not the sum, because the overlap shrinks as the shift grows: at 30 only 90
        // of 120 columns are compared, and a sum would favour large shifts for that alone.
        error /= std::max(n, 1);
        if (error < bestError) {
            bestError = error;
            best = shift;
        }
    }
    return best;
}

TEST_F(WeatherSimulationTest, CloudsDriftWithTheWind)
{
    for (const float direction : {0.0f, 180.0f}) {
        SCOPED_TRACE(direction);
        // The first 5 s give the clouds time to form; the drift is then measured over the 15
        // frames that follow. Those are few enough for the field to keep a shape that can be
        // recognised and for the shift to stay within what bestShift() tries.
        WeatherParameters weather = calmWeather();
        weather.fogEnabled = true;
        weather.fog.speed = 0.3f;
        weather.fog.coverage = 0.9f;
        weather.sharedWindDirection = direction;
        weather.sharedWindSpeed = 1.5f;
        SharedFieldResources surface = makeSurface();
        const float dt = 1.0f / 30.0f;
        float time = run(surface, weather, 0.0f, 5.0f, dt);
        const std::vector<float> before = readHalfTexture(*surface.currentFog());
        run(surface, weather, time, 0.5f, dt);
        const std::vector<float> after = readHalfTexture(*surface.currentFog());
        // The size has to be that of the default surface, which gridFor() makes 120 x 68 for 1280
        // x 720.
        const int shift = bestShift(before, after, 120, 68);
        // 0.3 x (0.35 + 0.45 x 1.5) display heights a second for half a
        // second is about 11 cells of 1280 / 120 points.
        if (direction == 0.0f) {
            // About half the expected drift, which leaves room for clouds that change their shape
            // on the way. The sign is what tells right from left.
            EXPECT_GE(shift, 5);
        } else {
            EXPECT_LE(shift, -5);
        }
    }
}

// ---- Lightning ----

TEST_F(WeatherSimulationTest, LightningFlashesWithinTheLongestWaitAndFades)
{
    for (const float frequency : {0.0f, 0.6f, 1.0f}) {
        SCOPED_TRACE(frequency);
        WeatherParameters weather = calmWeather();
        weather.lightningEnabled = true;
        weather.lightning.frequency = frequency;
        SharedFieldResources surface = makeSurface();
        const float dt = 1.0f / 30.0f;
        const float longest = WeatherTheme::longestLightningGap(frequency);
        // Negative as long as there has been no flash. The same value makes the check after the
        // run fail when none came.
        float firstFlash = -1.0f;
        float elapsed = 0.0f;
        float darkestAfterFlash = 1.0f;
        // Two seconds more than the longest wait, so that a flash at the last allowed moment still
        // has time to fade.
        run(surface, weather, 0.0f, longest + 2.0f, dt, [&](const SimulationUniforms&) {
            elapsed += dt;
            const Lightning state = lightning(*surface.weatherLightningStateBuffer);
            // Looks at the first flash alone; later ones do not move firstFlash.
            if (firstFlash < 0.0f && state.flash > 0.9f) {
                firstFlash = elapsed;
                EXPECT_GE(state.boltX, 0.0f);
                EXPECT_LE(state.boltX, 1.0f);
                EXPECT_GT(state.bolt, 0.3f);
            }
            // Starts with the flash's own frame and keeps the minimum, so a second strike later in
            // the run cannot undo a fade already seen.
            if (firstFlash >= 0.0f)
                darkestAfterFlash = std::min(darkestAfterFlash, state.flash);
        });
        ASSERT_GE(firstFlash, 0.0f) << "no flash within " << longest << " s";
        EXPECT_LE(firstFlash, longest);
        EXPECT_LT(darkestAfterFlash, 0.05f) << "the flash fades";
    }
}

TEST_F(WeatherSimulationTest, LightningStrikesOftenerWhenStormyAndNeverWhenOff)
{
    struct Case {
        bool enabled;
        float frequency;
        float atLeast;
        float atMost;
    };
    const float seconds = 20.0f;
    // If each wait is at most g seconds, 20 s hold at least floor(20 / g) strikes: with g = 3 that
    // is 6. The bound of 1e9 stands for no upper limit. At frequency 0 the test asks for no strike
    // at all, just not more than 4.
    for (const Case& c : {Case{true, 1.0f, seconds / WeatherTheme::longestLightningGap(1.0f), 1e9f},
                          Case{true, 0.0f, 0.0f, 4.0f}, Case{false, 1.0f, 0.0f, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << c.enabled << " " << c.frequency);
        WeatherParameters weather = calmWeather();
        weather.lightningEnabled = c.enabled;
        weather.lightning.frequency = c.frequency;
        SharedFieldResources surface = makeSurface();
        float brightest = 0.0f;
        run(surface, weather, 0.0f, seconds, 1.0f / 30.0f, [&](const SimulationUniforms&) {
            // The brightest flash is followed through the run, since one that had faded would not
            // show in the final state. The strike count adds up, so reading it once at the end is
            // enough.
            brightest = std::max(brightest, lightning(*surface.weatherLightningStateBuffer).flash);
        });
        const float strikes = lightning(*surface.weatherLightningStateBuffer).strikes;
        EXPECT_GE(strikes, std::floor(c.atLeast));
        EXPECT_LE(strikes, c.atMost);
        if (!c.enabled) {
            EXPECT_EQ(brightest, 0.0f);
        }
    }
}

// ---- Whatever the settings hold ----

TEST_F(WeatherSimulationTest, StateStaysFiniteWhateverTheSettingsHold)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        // The change is made to the finished block, after the settings have been turned into
        // uniforms. The kernels therefore get the bad number itself, whatever UniformFill does
        // with settings out of range.
        std::function<void(SimulationUniforms&)> change;
    };
    // The lambdas hold nan and inf by reference, so both have to be declared before this list and
    // outlive it.
    const std::vector<Case> cases = {
        {"every effect at its default", [](SimulationUniforms&) {}},
        {"numbers that are not numbers",
         [&](SimulationUniforms& b) {
             for (float* f : {&b.weatherSharedWindDirection, &b.weatherSharedWindSpeed, &b.weatherSharedTurbulence,
                              &b.weatherRainFallSpeed, &b.weatherRainDropLength, &b.weatherRainSplashSize,
                              &b.weatherRainSplashGravity, &b.weatherSnowParticleSize, &b.weatherSnowFallSpeed,
                              &b.weatherSnowFlutter, &b.weatherSnowAccumulate, &b.weatherSnowMelt,
                              &b.weatherFogCoverage, &b.weatherLightningFrequency, &b.weatherLightningDecay,
                              &b.weatherBottomCollisionY, &b.weatherBottomBandHeight, &b.displaySize.x})
                 *f = nan;
         }},
        {"infinities and huge values",
         [&](SimulationUniforms& b) {
             b.weatherSharedWindSpeed = inf;
             b.weatherSharedWindDirection = -inf;
             b.weatherSharedTurbulence = 1e30f;
             b.weatherRainFallSpeed = 1e30f;
             b.weatherRainSplashSpeed = inf;
             // Zeros belong with the huge values, here and in displaySize: dividing by either
             // would give an infinity or a NaN.
             b.weatherRainSplashGravity = 0.0f;
             // A negative speed would send the flakes up instead of down, which the check on y
             // further down would notice.
             b.weatherSnowFallSpeed = -1e30f;
             b.weatherSnowAccumulate = inf;
             b.weatherFogSpeed = 1e30f;
             b.weatherLightningFrequency = inf;
             b.displaySize = {0.0f, 0.0f};
         }},
        {"a broken frame step", [&](SimulationUniforms& b) { b.dt = nan; }},
        {"a frame step far too long", [&](SimulationUniforms& b) { b.dt = 1e6f; }},
    };
    WeatherParameters weather;
    weather.rainEnabled = true;
    weather.snowEnabled = true;
    weather.fogEnabled = true;
    weather.sunEnabled = true;
    weather.lightningEnabled = true;
    weather.lightning.frequency = 1.0f;
    weather.rain.splash = 100.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SharedFieldResources surface = makeSurface();
        float time = 0.0f;
        for (int frame = 0; frame < 90; ++frame) {
            time += 1.0f / 30.0f;
            // The block is built anew for each of the 90 frames, so the change has to be applied
            // again each time. A bad value that adds up in the state has 3 s to show itself.
            SimulationUniforms uniforms = block(weather, time, 1.0f / 30.0f);
            c.change(uniforms);
            step(surface, uniforms);
        }
        for (const auto& buffer :
             {surface.weatherRainBuffer, surface.weatherSnowBuffer, surface.weatherLightningStateBuffer}) {
            // The buffers hold nothing but floats, so they can be checked as one flat array,
            // including the records that are not in use.
            const auto* values = static_cast<const float*>(buffer->contents());
            EXPECT_TRUE(allFinite(values, buffer->length() / sizeof(float)));
        }
        // Both cloud textures are checked, not just currentFog(), as a bad value in the other one
        // could come back in a later step.
        for (const auto& texture : {surface.weatherPrecipTexture, surface.weatherSnowAccumTexture,
                                    surface.weatherFogTextureA, surface.weatherFogTextureB}) {
            const std::vector<float> cells = readHalfTexture(*texture);
            EXPECT_TRUE(allFinite(cells.data(), cells.size()));
            EXPECT_GE(*std::min_element(cells.begin(), cells.end()), 0.0f);
            EXPECT_LE(*std::max_element(cells.begin(), cells.end()), 1.0f);
        }
        // Live particles stay near the display.
        for (const auto& buffer : {surface.weatherRainBuffer, surface.weatherSnowBuffer}) {
            for (const Particle& p : particles(*buffer)) {
                // A record not yet born has no position to judge.
                if (p.state == 0.0f)
                    continue;
                EXPECT_GE(p.x, 0.0f);
                EXPECT_LE(p.x, 1.0f);
                // One display height of room above and below, since drops start above the top
                // edge.
                EXPECT_GT(p.y, -1.0f);
                EXPECT_LT(p.y, 2.0f);
            }
        }
    }
}

// ---- Pictures ----

struct Look {
    // The name is also the key under which EachLookDrawsItsWeather finds the picture, and part of
    // the screenshot's file name. waitForStrike has a default, so the looks without lightning
    // leave it out.
    const char* name;
    WeatherParameters weather;
    float warmUpSeconds;
    bool waitForStrike = false;
};

// The four names have to match the ones looked up at the end of EachLookDrawsItsWeather. That
// lookup uses operator[], which makes an empty picture for a name it does not know, and the checks
// would then read past its end.
std::vector<Look> looks()
{
    std::vector<Look> all;

    WeatherParameters rain = calmWeather();
    rain.rainEnabled = true;
    rain.fogEnabled = true;
    rain.rain.rate = 2.6f;
    rain.rain.dropLength = 1.5f;
    rain.rain.splash = 70.0f;
    rain.sharedWindDirection = 72.0f;
    rain.sharedWindSpeed = 1.4f;
    rain.ambientDimness = 0.45f;
    rain.rain.dropThickness = 1.4f;
    rain.fog.coverage = 0.4f;
    rain.fog.brightness = 0.75f;
    rain.fog.color = {0.62f, 0.7f, 0.82f};
    all.push_back({"rain", rain, 6.0f});

    WeatherParameters snow = calmWeather();
    snow.snowEnabled = true;
    snow.fogEnabled = true;
    snow.snow.rate = 7.0f;
    snow.snow.particleSize = 1.9f;
    snow.snow.flutter = 0.7f;
    snow.snow.accumulate = 3.0f;
    snow.snow.melt = 0.1f;
    snow.sharedWindDirection = 70.0f;
    snow.sharedWindSpeed = 0.8f;
    snow.ambientDimness = 0.35f;
    snow.fog.coverage = 0.28f;
    snow.fog.brightness = 0.85f;
    snow.fog.color = {0.78f, 0.82f, 0.9f};
    // A long warm-up, because the picture is judged by the snow that has piled up along the
    // bottom, and that takes time.
    all.push_back({"snow", snow, 50.0f});

    WeatherParameters fog = calmWeather();
    fog.fogEnabled = true;
    fog.sunEnabled = true;
    fog.fog.coverage = 0.95f;
    fog.fog.speed = 0.12f;
    fog.fog.glow = 0.5f;
    fog.fog.brightness = 0.85f;
    fog.fog.particleCoverage = 0.6f;
    fog.fog.particleVisibility = 0.7f;
    fog.fog.color = {0.74f, 0.8f, 0.9f};
    // The same 0.72 and 0.22 are written again where the test looks for the sun's disc, so the two
    // places have to change together.
    fog.sun.positionX = 0.72f;
    fog.sun.positionY = 0.22f;
    fog.sun.radius = 0.38f;
    fog.sun.intensity = 1.1f;
    fog.sun.brightness = 1.1f;
    fog.ambientDimness = 0.3f;
    fog.sharedWindDirection = 10.0f;
    fog.sharedWindSpeed = 0.6f;
    all.push_back({"fog", fog, 8.0f});

    WeatherParameters storm = calmWeather();
    storm.rainEnabled = true;
    storm.fogEnabled = true;
    storm.lightningEnabled = true;
    storm.rain.rate = 3.6f;
    storm.rain.fallSpeed = 8.0f;
    storm.rain.dropLength = 1.8f;
    storm.rain.splash = 80.0f;
    storm.sharedWindDirection = 62.0f;
    storm.sharedWindSpeed = 2.4f;
    storm.sharedTurbulence = 0.6f;
    storm.ambientDimness = 0.75f;
    storm.fog.coverage = 0.62f;
    storm.fog.speed = 0.3f;
    storm.fog.brightness = 0.62f;
    storm.fog.glow = 0.2f;
    storm.fog.color = {0.46f, 0.5f, 0.62f};
    storm.lightning.frequency = 0.9f;
    storm.lightning.flashIntensity = 1.3f;
    storm.lightning.boltLength = 0.75f;
    storm.lightning.branchComplexity = 0.75f;
    storm.lightning.thickness = 2.2f;
    all.push_back({"storm", storm, 5.0f, true});
    return all;
}

// The mean of the three colours, from 0 to 255, over the half-open range from `from` up to `to`.
// Alpha is left out: the colours are premultiplied, so this is the light as seen over black. An
// empty range gives 0. `from` must not exceed `to`, as the difference is unsigned.
double meanLight(const std::vector<Bgra>& pixels, std::size_t from, std::size_t to)
{
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i)
        sum += (pixels[i].r + pixels[i].g + pixels[i].b) / 3.0;
    return sum / std::max<std::size_t>(to - from, 1);
}

TEST_F(WeatherSimulationTest, EachLookDrawsItsWeather)
{
    const char* folder = std::getenv("HALCYONITE_WEATHER_SCREENSHOTS");
    // A variable that is set but empty counts as not set.
    const bool screenshots = folder && *folder;
    // Screenshots are drawn at twice their size and scaled down smoothly.
    const std::uint32_t width = screenshots ? 1280 : 640;
    const std::uint32_t height = screenshots ? 720 : 360;
    DisplayContext shown = display();
    shown.frameGlobal = QRectF(0, 0, width, height);
    // Both picture sizes come out at the same 120 x 68 grid, since 640 x 360 is raised to the
    // least number of cells. Asking for screenshots therefore makes the drawing finer but not the
    // grid.
    shown.gridSize = gridFor(width, height);

    std::map<std::string, std::vector<Bgra>> pictures;
    for (const Look& look : looks()) {
        SCOPED_TRACE(look.name);
        SharedFieldResources surface = makeSurface(shown.gridSize);
        const float dt = 1.0f / 30.0f;
        float time = 0.0f;
        const int frames = static_cast<int>(look.warmUpSeconds / dt);
        for (int i = 0; i < frames; ++i) {
            time += dt;
            step(surface, block(look.weather, time, dt, shown));
        }
        if (look.waitForStrike) {
            // Catch the bolt while it is bright.
            for (int i = 0; i < 2000 && lightning(*surface.weatherLightningStateBuffer).bolt < 0.7f; ++i) {
                time += dt;
                step(surface, block(look.weather, time, dt, shown));
            }
            ASSERT_GE(lightning(*surface.weatherLightningStateBuffer).bolt, 0.7f);
        }
        // Built for the time of the last step, so the picture shows the state just reached with no
        // frame in between.
        const SimulationUniforms uniforms = block(look.weather, time, dt, shown);
        std::vector<Bgra> pixels = draw(surface, uniforms, width, height);

        const bool drawn = std::any_of(pixels.begin(), pixels.end(), [](const Bgra& p) { return p.a > 0; });
        EXPECT_TRUE(drawn);
        if (screenshots) {
            // QImage does not copy the pixels, it points into the vector. The image has to be used
            // up before the vector is moved into `pictures` further down. ARGB32 on a
            // little-endian machine lies in memory as blue, green, red, alpha, which is the order
            // of Bgra.
            QImage image(reinterpret_cast<const uchar*>(pixels.data()), int(width), int(height),
                         QImage::Format_ARGB32_Premultiplied);
            // Over a black desktop, as the recommended desktop picture is.
            QImage onBlack = image.convertToFormat(QImage::Format_RGB32)
                                 .scaled(640, 360, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            const QString path =
                QDir(QString::fromLocal8Bit(folder)).filePath(QStringLiteral("weather-%1.png").arg(look.name));
            EXPECT_TRUE(onBlack.save(path)) << path.toStdString();
        }
        pictures[look.name] = std::move(pixels);
    }

    const std::size_t rowPixels = width;
    const std::size_t all = std::size_t{width} * height;
    // Snow lies white along the bottom; the top is darker than it.
    const auto& snow = pictures["snow"];
    // The last four rows of the picture. A mean above 170 of 255 calls for nearly closed white
    // snow; a few flakes on a dark ground would not reach it.
    EXPECT_GT(meanLight(snow, all - 4 * rowPixels, all), 170.0);
    EXPECT_LT(meanLight(snow, 0, 4 * rowPixels), meanLight(snow, all - 4 * rowPixels, all) - 60.0);
    // The storm is lit by its strike far more than the rain is by anything.
    EXPECT_GT(meanLight(pictures["storm"], 0, all), meanLight(pictures["rain"], 0, all) + 8.0);
    // The sun shines through the fog, and warms the fog round it.
    const auto& fog = pictures["fog"];
    // Turns fractions of the picture into a pixel. At 640 x 360, (0.72, 0.22) is column 460 of row
    // 79, element 79 * 640 + 460 = 51020. Both fractions have to stay below 1.
    const auto at = [&](double x, double y) { return fog[std::size_t(y * height) * width + std::size_t(x * width)]; };
    const Bgra disc = at(0.72, 0.22);
    // The weakest of the three channels is tested, so the disc has to be nearly white and not just
    // bright in one colour.
    EXPECT_GT(std::min({disc.r, disc.g, disc.b}), 200) << disc;
    // Red minus blue, as signed numbers, because a bluish pixel gives a negative result. The fog's
    // own colour is bluish, so the test compares a place beside the sun with one far from it
    // instead of asking for a fixed warmth.
    const auto warmth = [](const Bgra& p) { return int(p.r) - int(p.b); };
    EXPECT_GT(warmth(at(0.72 + 0.1, 0.22)), warmth(at(0.1, 0.8)) + 10);
}

TEST_F(WeatherSimulationTest, CalmWeatherLeavesTheDesktopUncovered)
{
    WeatherParameters weather = calmWeather();
    // calmWeather() leaves the dimness at its default, which could darken the picture by itself.
    weather.ambientDimness = 0.0f;
    SharedFieldResources surface = makeSurface();
    run(surface, weather, 0.0f, 0.5f, 1.0f / 30.0f);
    const std::vector<Bgra> pixels = draw(surface, block(weather, 0.5f), 320, 180);
    // Each pixel must still be fully transparent black, so even the faintest trace left by an
    // effect that is off fails here.
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](const Bgra& p) { return p == Bgra{}; }));

    // Dimness alone darkens the whole desktop evenly, a little more at the bottom.
    weather.ambientDimness = 0.6f;
    // The same surface is drawn again without another step, so the dimness in the uniforms is the
    // one thing that differs between the two pictures. front() is the top left pixel and back()
    // the bottom right one: their alpha has to agree, while the blue may fall towards the bottom
    // but not rise.
    const std::vector<Bgra> dimmed = draw(surface, block(weather, 0.5f), 320, 180);
    EXPECT_TRUE(gpu::testing::near(dimmed.front().a, 0.6, 2)) << dimmed.front();
    EXPECT_TRUE(gpu::testing::near(dimmed.back().a, 0.6, 2)) << dimmed.back();
    EXPECT_GE(dimmed.front().b, dimmed.back().b);
}

} // namespace
} // namespace halcyonite
