// What the engine's frame path costs the CPU beyond the least GL can do.
//
// For every theme the GPU draws, the same frames (same times, same settings:
// the store's defaults) are rendered headless at 1280 x 720 twice:
//
//   engine/<theme>  Renderer::render for one desktop display, as the frame
//                   loop calls it: uniform fill, the shared field passes on
//                   the display's grid, the theme's own compute work, the
//                   draw, present to the layer's consumer, commit.
//   bare/<theme>    raw GL: the theme's final draw program (the same compiled
//                   shaders), the same 1440-byte uniform block (filled
//                   beforehand for the same frame), the drawable size and
//                   tint, one full-screen triangle into a 1280 x 720 target.
//                   Nothing else: no field passes, no textures.
//
// Each frame waits for the GPU (the queue's fence, glFinish in the bare
// loop), so no work piles up. The CPU column is the calling thread's CPU
// time (Google Benchmark's default); llvmpipe's rasteriser threads are left
// out on purpose, since on a real GPU that work is not the CPU's. The
// process_cpu_us counter adds them back in; the wall time is the Time column.
// At the end a table gives engine / bare per theme.
//
// Run: LIBGL_ALWAYS_SOFTWARE=1 build/bench/engine/frame_cost_bench
// (Mesa's llvmpipe through surfaceless EGL; no X server needed.)

#include "engine/DisplayManager.h"
#include "engine/FrameContext.h"
#include "engine/Renderer.h"
#include "engine/ThemeDrawTable.h"
#include "platform/gpu/BindingSlots.h"
#include "platform/gpu/CommandQueue.h"
#include "platform/gpu/RenderPipelineState.h"
#include "render/SharedFieldBuilder.h"
#include "settings/SettingsSnapshot.h"
#include "support/RenderHarness.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <ctime>
#include <unistd.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace halcyonite;

constexpr std::uint32_t kWidth = 1280;
constexpr std::uint32_t kHeight = 720;
constexpr int kWarmUpFrames = 5;
constexpr int kMeasuredFrames = 60;
constexpr float kFrameStep = 1.0f / 60.0f;

double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The renderer on a headless context with one 1280 x 720 display whose field
// grid is the one the display manager gives such a screen.
class EngineRig {
public:
    EngineRig() : harness_(kWidth, kHeight)
    {
        // The harness checks GL's error flag after every command and counts
        // every binding for tests; the app does neither.
        harness_.device().setValidation(false);
        harness_.device().setObserver(nullptr);
        DisplayContext& context = harness_.surface().context;
        context.gridSize = DisplayManager::gridSize(QSizeF(kWidth, kHeight), DisplayManager::initialGridScaleFactor);
        harness_.renderer().sharedFieldBuilder().prepareResources(std::span<const DisplayContext>(&context, 1));
        windowBuffer_ = harness_.device().makeBuffer(32);
    }

    static FrameContext frame(const SharedSettingsSnapshot& settings, int index)
    {
        FrameContext frame;
        frame.dt = kFrameStep;
        frame.time = static_cast<float>(index + 1) * kFrameStep;
        frame.settings = settings;
        return frame;
    }

    // A theme change, as the frame loop makes it: the field starts over.
    void startTheme() { harness_.renderer().sharedFieldBuilder().resetAllResources(); }

    void render(const FrameContext& frame)
    {
        harness_.renderer().render(harness_.surface(), frame, windowBuffer_, 0);
        harness_.renderer().commandQueue()->waitUntilIdle();
    }

    Renderer& renderer() { return harness_.renderer(); }
    const DisplayContext& display() { return harness_.surface().context; }

private:
    halcyonite::testing::RenderHarness harness_;
    std::shared_ptr<gpu::Buffer> windowBuffer_;
};

// The least a frame of a theme can be in GL: its draw program, its block,
// three vertices.
class BareLoop {
public:
    BareLoop()
    {
        glCreateTextures(GL_TEXTURE_2D, 1, &target_);
        glTextureStorage2D(target_, 1, GL_RGBA8, kWidth, kHeight);
        glCreateFramebuffers(1, &framebuffer_);
        glNamedFramebufferTexture(framebuffer_, GL_COLOR_ATTACHMENT0, target_, 0);
        glCreateVertexArrays(1, &vertexArray_);
        glCreateBuffers(1, &block_);
        glNamedBufferStorage(block_, sizeof(SimulationUniforms), nullptr, GL_DYNAMIC_STORAGE_BIT);
        glCreateBuffers(1, &smallValues_);
        glNamedBufferStorage(smallValues_, 256, nullptr, GL_DYNAMIC_STORAGE_BIT);
        // The math curve and the weather lightning read buffers at indices
        // 3 to 5: zeros there mean no curve and no lightning.
        glCreateBuffers(1, &zeros_);
        const std::vector<std::byte> zeros(4096);
        glNamedBufferStorage(zeros_, static_cast<GLsizeiptr>(zeros.size()), zeros.data(), 0);
    }
    ~BareLoop()
    {
        glDeleteBuffers(1, &zeros_);
        glDeleteBuffers(1, &smallValues_);
        glDeleteBuffers(1, &block_);
        glDeleteVertexArrays(1, &vertexArray_);
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteTextures(1, &target_);
    }
    BareLoop(const BareLoop&) = delete;
    BareLoop& operator=(const BareLoop&) = delete;

    void draw(GLuint programPipeline, const SimulationUniforms& block, const RGBColor& tint)
    {
        const UniformFloat2 size{static_cast<float>(kWidth), static_cast<float>(kHeight)};
        const UniformFloat4 tintValue{tint.red, tint.green, tint.blue, 0.0f};
        glNamedBufferSubData(block_, 0, sizeof(block), &block);
        glNamedBufferSubData(smallValues_, 0, sizeof(size), &size);
        glNamedBufferSubData(smallValues_, 128, sizeof(tintValue), &tintValue);

        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glViewport(0, 0, kWidth, kHeight);
        glDisable(GL_BLEND);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(0);
        glBindProgramPipeline(programPipeline);
        glBindVertexArray(vertexArray_);
        bind(0, block_, 0, sizeof(block));
        bind(1, smallValues_, 0, 16);
        bind(2, smallValues_, 128, 16);
        for (std::uint32_t index = 3; index <= 5; ++index)
            bind(index, zeros_, 0, 4096);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glFinish();
    }

private:
    static void bind(std::uint32_t index, GLuint buffer, GLintptr offset, GLsizeiptr length)
    {
        const GLuint binding = gpu::glBufferBinding(gpu::Stage::fragment, index);
        glBindBufferRange(GL_UNIFORM_BUFFER, binding, buffer, offset, length);
        glBindBufferRange(GL_SHADER_STORAGE_BUFFER, binding, buffer, offset, length);
    }

    GLuint target_ = 0;
    GLuint framebuffer_ = 0;
    GLuint vertexArray_ = 0;
    GLuint block_ = 0;
    GLuint smallValues_ = 0;
    GLuint zeros_ = 0;
};

EngineRig* rig = nullptr;
BareLoop* bare = nullptr;

SharedSettingsSnapshot settingsFor(FluidTheme theme)
{
    auto settings = std::make_shared<SettingsSnapshot>(SettingsSnapshot::from(SettingsValues{}));
    settings->theme = theme;
    return settings;
}

void setProcessCpu(benchmark::State& state, double startSeconds)
{
    const double perFrame = (processCpuSeconds() - startSeconds) / static_cast<double>(state.iterations());
    state.counters["process_cpu_us"] = perFrame * 1e6;
}

void engineFrames(benchmark::State& state, FluidTheme theme)
{
    const SharedSettingsSnapshot settings = settingsFor(theme);
    rig->startTheme();
    int index = 0;
    for (; index < kWarmUpFrames; ++index)
        rig->render(EngineRig::frame(settings, index));
    const double start = processCpuSeconds();
    for (auto _ : state)
        rig->render(EngineRig::frame(settings, index++));
    setProcessCpu(state, start);
}

void bareFrames(benchmark::State& state, FluidTheme theme)
{
    const SharedSettingsSnapshot settings = settingsFor(theme);
    const auto pipeline = themeDraw(theme).pipeline(rig->renderer().themeEngines());
    if (!pipeline) {
        state.SkipWithError("the theme has no draw program");
        return;
    }
    // The blocks of the same frames the engine drew, filled before timing.
    std::vector<SimulationUniforms> blocks;
    for (int index = 0; index < kWarmUpFrames + kMeasuredFrames; ++index)
        blocks.push_back(rig->renderer().fillUniforms(EngineRig::frame(settings, index), rig->display()));

    const GLuint program = pipeline->glProgramPipeline();
    std::size_t index = 0;
    for (; index < kWarmUpFrames; ++index)
        bare->draw(program, blocks[index], settings->tint);
    const double start = processCpuSeconds();
    for (auto _ : state)
        bare->draw(program, blocks[index++], settings->tint);
    setProcessCpu(state, start);
}

struct Measured {
    double cpu = 0;
    double wall = 0;
};

// Prints as usual and keeps each run's per-frame times for the table.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;

    std::map<std::string, Measured> runs;

    void ReportRuns(const std::vector<Run>& reports) override
    {
        for (const Run& run : reports) {
            if (!run.error_occurred)
                runs[run.run_name.function_name] = {run.GetAdjustedCPUTime(), run.GetAdjustedRealTime()};
        }
        ConsoleReporter::ReportRuns(reports);
    }
};

std::vector<FluidTheme> drawnThemes()
{
    std::vector<FluidTheme> themes;
    for (const auto& entry : EnumTraits<FluidTheme>::cases) {
        if (themeDraw(entry.value).pipeline)
            themes.push_back(entry.value);
    }
    return themes;
}

std::string nameOf(FluidTheme theme)
{
    return std::string(rawValue(theme));
}

void printTable(const std::map<std::string, Measured>& runs, const std::vector<FluidTheme>& themes)
{
    std::printf("\nPer frame at %ux%u, this thread's CPU (wall in brackets), microseconds:\n", kWidth, kHeight);
    std::printf("%-12s %14s %14s %8s   %22s\n", "theme", "engine CPU", "bare CPU", "ratio", "wall engine / bare");
    for (const FluidTheme theme : themes) {
        const auto engine = runs.find("engine/" + nameOf(theme));
        const auto bareRun = runs.find("bare/" + nameOf(theme));
        if (engine == runs.end() || bareRun == runs.end())
            continue;
        const double ratio = bareRun->second.cpu > 0 ? engine->second.cpu / bareRun->second.cpu : 0.0;
        std::printf("%-12s %14.1f %14.1f %8.2f   (%9.1f / %9.1f)\n", nameOf(theme).c_str(), engine->second.cpu,
                    bareRun->second.cpu, ratio, engine->second.wall, bareRun->second.wall);
    }
    std::printf("Not drawn on the GPU (their pictures are the desktop window's video and web layers; the engine "
                "only clears the drawable): ");
    bool first = true;
    for (const auto& entry : EnumTraits<FluidTheme>::cases) {
        if (!themeDraw(entry.value).pipeline) {
            std::printf("%s%s", first ? "" : ", ", std::string(entry.rawValue).c_str());
            first = false;
        }
    }
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Fonts and images of the neon, glyph and ASCII themes need the GUI side.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    EngineRig engineRig;
    BareLoop bareLoop;
    rig = &engineRig;
    bare = &bareLoop;

    const std::vector<FluidTheme> themes = drawnThemes();
    for (const FluidTheme theme : themes) {
        const std::string name = nameOf(theme);
        benchmark::RegisterBenchmark(("engine/" + name).c_str(), engineFrames, theme)
            ->Iterations(kMeasuredFrames)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("bare/" + name).c_str(), bareFrames, theme)
            ->Iterations(kMeasuredFrames)
            ->Unit(benchmark::kMicrosecond);
    }

    CollectingReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                      : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printTable(reporter.runs, themes);
    benchmark::Shutdown();
    rig = nullptr;
    bare = nullptr;
    return 0;
}
