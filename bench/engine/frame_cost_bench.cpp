// What the engine's frame path costs the render thread beyond the least GL
// can do for the same GPU work.
//
// For every theme the GPU draws, frames of the store's default settings are
// rendered headless at 1280 x 720 on one desktop display, two ways:
//
//   engine/<theme>  Renderer::render as the frame loop calls it: uniform fill,
//                   the shared field passes, the theme's compute work, the
//                   draw, present to the layer's consumer, commit, and a wait
//                   for the GPU.
//   bare/<theme>    the same frames' dispatches and draws, recorded through
//                   the GPU layer's command observer beforehand, replayed
//                   with the thinnest raw GL: the same compiled programs,
//                   buffers and textures, each bound only as the program
//                   declares it (and not again while it stays bound), all of
//                   a frame's inline bytes in one upload, a narrow barrier
//                   after each dispatch, one clear, one fence, one flush and
//                   a wait. Fixed state is set once, before timing.
//
// So both sides hand the GPU the same work, and the difference is what the
// engine adds on the render thread. The CPU column is that thread's CPU time
// (Google Benchmark's default); llvmpipe's rasteriser and compute threads
// are left out on purpose, since on a real GPU that work is not the CPU's.
// The process_cpu_us counter adds them back in (it should be about equal on
// both sides); the wall time is the Time column. A table at the end gives
// engine / bare per theme.
//
// Every theme is also rendered with the pointer moving (moving/<theme>: a
// loop around the screen at the pace of a hand on a mouse, some 500 to 900
// points a second): a theme may follow the pointer with work it does not do
// while the pointer is still, and the table gives each theme's whole-process
// CPU per frame beside contour's, still and moving.
//
// The timed ratio swings with the machine's load; instruction counts do not.
// Under callgrind (bench/engine/frame_cost_callgrind.sh) the counts are zeroed
// before each measured loop and dumped after each of its frames, and the
// script prints the render thread's instructions per frame of both sides.
//
// Run: LIBGL_ALWAYS_SOFTWARE=1 build/bench/engine/frame_cost_bench
// (Mesa's llvmpipe through surfaceless EGL; no X server needed.)
// HALCYONITE_BENCH_FRAMES sets the measured frames per run (default 60).
// HALCYONITE_SHADER_FOLDER=resources/shaders reads the shaders from that folder
// instead of the ones built in, so a shader edit is measured without a build.

#include "engine/DisplayManager.h"
#include "engine/FrameContext.h"
#include "engine/Renderer.h"
#include "engine/ThemeDrawTable.h"
#include "platform/gpu/BindingSlots.h"
#include "platform/gpu/Blending.h"
#include "platform/gpu/CommandObserver.h"
#include "platform/gpu/CommandQueue.h"
#include "platform/gpu/PixelFormat.h"
#include "platform/gpu/RenderPipelineState.h"
#include "render/SharedFieldBuilder.h"
#include "settings/SettingsSnapshot.h"
#include "support/RenderHarness.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(name) ((void)(name))
#define RUNNING_ON_VALGRIND 0
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unistd.h>
#include <variant>
#include <vector>

namespace {

using namespace halcyonite;

constexpr std::uint32_t kWidth = 1280;
constexpr std::uint32_t kHeight = 720;
constexpr float kFrameStep = 1.0f / 60.0f;

int warmUpFrames = 5;
int measuredFrames = 60;

double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Every dispatch and draw of the frames rendered while it watches, with what
// each had bound.
class FrameRecorder : public gpu::CommandObserver {
public:
    using Step = std::variant<gpu::DispatchEvent, gpu::DrawEvent>;

    void beginFrame() { frames.emplace_back(); }
    void didDispatch(const gpu::DispatchEvent& event) override { frames.back().push_back(event); }
    void didDraw(const gpu::DrawEvent& event) override { frames.back().push_back(event); }

    std::vector<std::vector<Step>> frames;
};

// The renderer on a headless context with one 1280 x 720 display whose field
// grid is the one the display manager gives such a screen.
class EngineRig {
public:
    EngineRig() : harness_(kWidth, kHeight, options())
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

    // HALCYONITE_SHADER_FOLDER draws with the shaders of a folder on disk
    // (resources/shaders), so a shader edit is measured without a build.
    static RendererOptions options()
    {
        RendererOptions options;
        if (const char* folder = std::getenv("HALCYONITE_SHADER_FOLDER"); folder && *folder)
            options.shaderFolder = folder;
        return options;
    }

    // A frame with the pointer still at the display's corner, or moving.
    static FrameContext frame(const SharedSettingsSnapshot& settings, int index, bool moving = false)
    {
        FrameContext frame;
        frame.dt = kFrameStep;
        frame.time = static_cast<float>(index + 1) * kFrameStep;
        frame.settings = settings;
        if (moving)
            frame.cursor = movingCursor(frame.time);
        return frame;
    }

    // The pointer on a loop around the middle of the display, as the frame
    // loop would see it: position, velocity and acceleration a frame apart.
    static CursorState movingCursor(float time)
    {
        const auto at = [](float t) {
            return QVector2D(kWidth * (0.5f + 0.3f * std::cos(1.9f * t)), kHeight * (0.5f + 0.3f * std::sin(2.3f * t)));
        };
        CursorState cursor;
        cursor.globalPosition = at(time);
        cursor.filteredPosition = cursor.globalPosition;
        cursor.velocity = (at(time) - at(time - kFrameStep)) / kFrameStep;
        cursor.acceleration =
            (cursor.velocity - (at(time - kFrameStep) - at(time - 2 * kFrameStep)) / kFrameStep) / kFrameStep;
        return cursor;
    }

    // A theme change, as the frame loop makes it: the field starts over.
    void startTheme() { harness_.renderer().sharedFieldBuilder().resetAllResources(); }

    void render(const FrameContext& frame)
    {
        harness_.renderer().render(harness_.surface(), frame, windowBuffer_, 0);
        harness_.renderer().commandQueue()->waitUntilIdle();
    }

    // The same frames `render` draws for a run, its warm-up included,
    // watched: the bare replay then repeats the engine's frames one for one.
    // (Replaying the last warm-up frame again as the first measured one
    // would find every binding of the frame already made, a frame the
    // engine never gets: the field's textures swap every frame.)
    std::vector<std::vector<FrameRecorder::Step>> record(const SharedSettingsSnapshot& settings, int frames)
    {
        FrameRecorder recorder;
        startTheme();
        harness_.device().setObserver(&recorder);
        for (int index = 0; index < warmUpFrames + frames; ++index) {
            recorder.beginFrame();
            render(frame(settings, index));
        }
        harness_.device().setObserver(nullptr);
        return std::move(recorder.frames);
    }

    Renderer& renderer() { return harness_.renderer(); }
    GLint uniformAlignment() { return static_cast<GLint>(harness_.device().limits().uniformBufferOffsetAlignment); }
    GLint storageAlignment() { return static_cast<GLint>(harness_.device().limits().storageBufferOffsetAlignment); }

private:
    halcyonite::testing::RenderHarness harness_;
    std::shared_ptr<gpu::Buffer> windowBuffer_;
};

// One dispatch or draw as raw GL names, worked out before timing.
struct ReplayStep {
    struct BufferBind {
        GLenum target;
        GLuint point;
        GLuint buffer;
        GLintptr offset;
        GLsizeiptr length;
    };
    struct TextureBind {
        GLuint unit;
        GLuint texture;
        bool image;
        GLenum access;
        GLenum format;
    };
    bool dispatch = false;
    GLuint program = 0; // compute program, or program pipeline of a draw
    GLint gridLocation = -1;
    std::array<GLuint, 3> grid{};
    std::array<GLuint, 3> groups{};
    GLuint framebuffer = 0; // a draw that begins the pass: its target's
    bool setsBlend = false;
    const gpu::RenderPipelineColorAttachmentDescriptor* blend = nullptr;
    GLenum primitive = GL_TRIANGLES;
    GLint first = 0;
    GLsizei count = 0;
    GLsizei instances = 1;
    std::vector<BufferBind> buffers;
    std::vector<TextureBind> textures;
};

struct ReplayFrame {
    std::vector<std::byte> bytes;
    std::vector<ReplayStep> steps;
};

GLenum glPrimitive(gpu::PrimitiveType type)
{
    switch (type) {
    case gpu::PrimitiveType::point: return GL_POINTS;
    case gpu::PrimitiveType::line: return GL_LINES;
    case gpu::PrimitiveType::lineStrip: return GL_LINE_STRIP;
    case gpu::PrimitiveType::triangle: return GL_TRIANGLES;
    case gpu::PrimitiveType::triangleStrip: return GL_TRIANGLE_STRIP;
    }
    return GL_TRIANGLES;
}

// The least GL that repeats recorded frames.
class BareReplay {
public:
    BareReplay(GLint uniformAlignment, GLint storageAlignment)
        : alignment_(std::max({GLint{16}, uniformAlignment, storageAlignment}))
    {
        glCreateVertexArrays(1, &vertexArray_);
        glCreateBuffers(1, &bytes_);
        glNamedBufferStorage(bytes_, kBytesCapacity, nullptr, GL_DYNAMIC_STORAGE_BIT);
    }
    ~BareReplay()
    {
        for (const auto& entry : framebuffers_)
            glDeleteFramebuffers(1, &entry.second);
        glDeleteBuffers(1, &bytes_);
        glDeleteVertexArrays(1, &vertexArray_);
    }
    BareReplay(const BareReplay&) = delete;
    BareReplay& operator=(const BareReplay&) = delete;

    // State no frame changes, as the engine's pictures need it.
    void setFixedState()
    {
        glClipControl(GL_UPPER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
        glBindVertexArray(vertexArray_);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_STENCIL_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_FRAMEBUFFER_SRGB);
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    }

    void putBack()
    {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glClipControl(GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
        glUseProgram(0);
        glBindProgramPipeline(0);
        glDisablei(GL_BLEND, 0);
        glColorMaski(0, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }

    ReplayFrame prepare(const std::vector<FrameRecorder::Step>& recorded)
    {
        ReplayFrame frame;
        std::map<std::vector<std::byte>, GLintptr> stored;
        // What is bound at each point as the frame goes, to skip a repeat.
        std::map<std::pair<GLenum, GLuint>, std::tuple<GLuint, GLintptr, GLsizeiptr>> boundBuffers;
        std::map<std::pair<bool, GLuint>, GLuint> boundTextures;
        const gpu::RenderPipelineColorAttachmentDescriptor* lastBlend = nullptr;
        GLuint lastTarget = 0;

        const auto addBuffers = [&](ReplayStep& step, gpu::Stage stage, const gpu::BoundResources& bound,
                                    const gpu::DeclaredBindings& declared) {
            const auto add = [&](std::uint32_t index, GLuint buffer, GLintptr offset, GLsizeiptr length) {
                const GLuint point = gpu::glBufferBinding(stage, index);
                const std::pair<GLenum, std::uint32_t> kinds[] = {{GL_UNIFORM_BUFFER, declared.uniformBlocks},
                                                                  {GL_SHADER_STORAGE_BUFFER, declared.storageBlocks}};
                for (const auto& [target, bits] : kinds) {
                    if (!gpu::DeclaredBindings::has(bits, point))
                        continue;
                    auto& current = boundBuffers[{target, point}];
                    if (current == std::tuple{buffer, offset, length})
                        continue;
                    current = {buffer, offset, length};
                    step.buffers.push_back({target, point, buffer, offset, length});
                }
            };
            for (const auto& [index, value] : bound.bytes) {
                auto found = stored.find(value);
                if (found == stored.end()) {
                    const auto offset =
                        static_cast<GLintptr>((frame.bytes.size() + alignment_ - 1) / alignment_ * alignment_);
                    frame.bytes.resize(static_cast<std::size_t>(offset) + value.size());
                    std::memcpy(frame.bytes.data() + offset, value.data(), value.size());
                    found = stored.emplace(value, offset).first;
                }
                add(index, bytes_, found->second, static_cast<GLsizeiptr>(value.size()));
            }
            for (const auto& [index, entry] : bound.buffers) {
                const auto& [buffer, offset] = entry;
                if (buffer)
                    add(index, buffer->glName(), static_cast<GLintptr>(offset),
                        static_cast<GLsizeiptr>(buffer->length() - offset));
            }
        };
        const auto addTextures = [&](ReplayStep& step, gpu::Stage stage, const gpu::BoundResources& bound,
                                     const gpu::DeclaredBindings& declared) {
            for (const auto& [index, texture] : bound.textures) {
                if (!texture)
                    continue;
                const GLuint unit = gpu::glTextureUnit(stage, index);
                for (const bool image : {false, true}) {
                    if (!gpu::DeclaredBindings::has(image ? declared.images : declared.samplers, unit))
                        continue;
                    auto& current = boundTextures[{image, unit}];
                    if (current == texture->glName())
                        continue;
                    current = texture->glName();
                    const bool writes = gpu::hasUsage(texture->usage(), gpu::TextureUsage::shaderWrite);
                    step.textures.push_back({unit, texture->glName(), image,
                                             GLenum(writes ? GL_READ_WRITE : GL_READ_ONLY),
                                             gpu::pixelFormatInfo(texture->pixelFormat()).internalFormat});
                }
            }
        };

        for (const auto& recordedStep : recorded) {
            ReplayStep step;
            if (const auto* dispatch = std::get_if<gpu::DispatchEvent>(&recordedStep)) {
                step.dispatch = true;
                step.program = dispatch->pipeline->glProgram();
                step.gridLocation = dispatch->pipeline->threadGridLocation();
                step.grid = {dispatch->threads.width, dispatch->threads.height, dispatch->threads.depth};
                step.groups = {dispatch->glThreadgroups.width, dispatch->glThreadgroups.height,
                               dispatch->glThreadgroups.depth};
                const auto& declared = dispatch->pipeline->declaredBindings();
                addBuffers(step, gpu::Stage::compute, dispatch->bound, declared);
                addTextures(step, gpu::Stage::compute, dispatch->bound, declared);
            } else {
                const auto& draw = std::get<gpu::DrawEvent>(recordedStep);
                step.program = draw.pipeline->glProgramPipeline();
                const GLuint target = draw.target->glName();
                if (target != lastTarget) {
                    step.framebuffer = framebufferFor(target);
                    lastTarget = target;
                }
                const auto& blend = draw.pipeline->colorAttachment();
                step.setsBlend = lastBlend != &blend;
                step.blend = &blend;
                lastBlend = &blend;
                step.primitive = glPrimitive(draw.primitiveType);
                step.first = static_cast<GLint>(draw.vertexStart);
                step.count = static_cast<GLsizei>(draw.vertexCount);
                step.instances = static_cast<GLsizei>(draw.instanceCount);
                const auto& declared = draw.pipeline->declaredBindings();
                addBuffers(step, gpu::Stage::vertex, draw.vertex, declared);
                addBuffers(step, gpu::Stage::fragment, draw.fragment, declared);
                addTextures(step, gpu::Stage::vertex, draw.vertex, declared);
                addTextures(step, gpu::Stage::fragment, draw.fragment, declared);
            }
            frame.steps.push_back(std::move(step));
        }
        if (frame.bytes.size() > kBytesCapacity)
            frame.bytes.clear();
        return frame;
    }

    void replay(const ReplayFrame& frame)
    {
        if (!frame.bytes.empty())
            glNamedBufferSubData(bytes_, 0, static_cast<GLsizeiptr>(frame.bytes.size()), frame.bytes.data());
        GLuint program = 0;
        bool pipelineBound = false;
        for (const ReplayStep& step : frame.steps) {
            for (const auto& bind : step.buffers)
                glBindBufferRange(bind.target, bind.point, bind.buffer, bind.offset, bind.length);
            for (const auto& bind : step.textures) {
                if (bind.image)
                    glBindImageTexture(bind.unit, bind.texture, 0, GL_FALSE, 0, bind.access, bind.format);
                else
                    glBindTextureUnit(bind.unit, bind.texture);
            }
            if (step.dispatch) {
                if (step.program != program || pipelineBound) {
                    glUseProgram(step.program);
                    program = step.program;
                    pipelineBound = false;
                }
                if (step.gridLocation >= 0)
                    glProgramUniform3ui(step.program, step.gridLocation, step.grid[0], step.grid[1], step.grid[2]);
                glDispatchCompute(step.groups[0], step.groups[1], step.groups[2]);
                glMemoryBarrier(GL_TEXTURE_FETCH_BARRIER_BIT | GL_SHADER_IMAGE_ACCESS_BARRIER_BIT
                                | GL_SHADER_STORAGE_BARRIER_BIT | GL_UNIFORM_BARRIER_BIT);
                continue;
            }
            if (step.framebuffer) {
                glBindFramebuffer(GL_DRAW_FRAMEBUFFER, step.framebuffer);
                glColorMaski(0, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
                glClear(GL_COLOR_BUFFER_BIT);
            }
            if (!pipelineBound || step.program != program) {
                if (!pipelineBound)
                    glUseProgram(0);
                glBindProgramPipeline(step.program);
                program = step.program;
                pipelineBound = true;
            }
            if (step.setsBlend)
                setBlend(*step.blend);
            glDrawArraysInstanced(step.primitive, step.first, step.count, step.instances);
        }
        GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        glFlush();
        // One untimed wait, as the engine's queue waits: a timed one wakes
        // the thread once a timeout, and under callgrind, where a heavy
        // frame takes many seconds, each wake-up adds to the count.
        while (glClientWaitSync(fence, 0, GL_TIMEOUT_IGNORED) == GL_TIMEOUT_EXPIRED) {
        }
        glDeleteSync(fence);
    }

private:
    static constexpr GLsizeiptr kBytesCapacity = 1 << 20;

    static void setBlend(const gpu::RenderPipelineColorAttachmentDescriptor& color)
    {
        if (color.blendingEnabled) {
            glEnablei(GL_BLEND, 0);
            glBlendFuncSeparatei(0, gpu::toGlBlendFactor(color.sourceRGBBlendFactor),
                                 gpu::toGlBlendFactor(color.destinationRGBBlendFactor),
                                 gpu::toGlBlendFactor(color.sourceAlphaBlendFactor),
                                 gpu::toGlBlendFactor(color.destinationAlphaBlendFactor));
            glBlendEquationSeparatei(0, gpu::toGlBlendEquation(color.rgbBlendOperation),
                                     gpu::toGlBlendEquation(color.alphaBlendOperation));
        } else {
            glDisablei(GL_BLEND, 0);
        }
        const auto mask = static_cast<std::uint32_t>(color.writeMask);
        glColorMaski(0, (mask & 8) != 0, (mask & 4) != 0, (mask & 2) != 0, (mask & 1) != 0);
    }

    GLuint framebufferFor(GLuint texture)
    {
        auto& framebuffer = framebuffers_[texture];
        if (!framebuffer) {
            glCreateFramebuffers(1, &framebuffer);
            glNamedFramebufferTexture(framebuffer, GL_COLOR_ATTACHMENT0, texture, 0);
        }
        return framebuffer;
    }

    GLint alignment_;
    GLuint vertexArray_ = 0;
    GLuint bytes_ = 0;
    std::map<GLuint, GLuint> framebuffers_;
};

EngineRig* rig = nullptr;
BareReplay* bare = nullptr;

SharedSettingsSnapshot settingsFor(Theme theme)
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

std::string nameOf(Theme theme)
{
    return std::string(rawValue(theme));
}

// Each measured frame is dumped on its own (a dump starts the next count
// from zero), named by side and theme, so the script can give both the mean
// and the least frame of each side.
std::string dumpName(const char* side, Theme theme)
{
    return std::string(side) + "/" + nameOf(theme) + " frames=1";
}

// Each theme's recorded frames, made before its engine run: recording draws
// the same frames first, so llvmpipe has compiled every shader variant they
// need before either side is measured (with few frames, as under callgrind,
// one such compile would otherwise outweigh the frames).
std::map<Theme, std::vector<std::vector<FrameRecorder::Step>>> recordings;

const std::vector<std::vector<FrameRecorder::Step>>& recordingOf(Theme theme)
{
    auto found = recordings.find(theme);
    if (found == recordings.end())
        found = recordings.emplace(theme, rig->record(settingsFor(theme), measuredFrames)).first;
    return found->second;
}

void engineFrames(benchmark::State& state, Theme theme)
{
    const SharedSettingsSnapshot settings = settingsFor(theme);
    recordingOf(theme);
    rig->startTheme();
    int index = 0;
    for (; index < warmUpFrames; ++index)
        rig->render(EngineRig::frame(settings, index));
    const double start = processCpuSeconds();
    // The request reads the name after the statement that passes it: keep it alive.
    const std::string name = dumpName("engine", theme);
    CALLGRIND_ZERO_STATS;
    for (auto _ : state) {
        rig->render(EngineRig::frame(settings, index++));
        CALLGRIND_DUMP_STATS_AT(name.c_str());
    }
    setProcessCpu(state, start);
}

// The engine with the pointer moving all along, warm-up included, from a
// field started afresh. Under callgrind each frame is dumped on its own, as
// the engine side's are: the dump's total, every thread's instructions
// (llvmpipe's rasteriser threads included), is the frame's whole cost on a
// software GPU, the figure the theme table compares, and unlike the timed
// one it does not swing with the machine's load.
void movingFrames(benchmark::State& state, Theme theme)
{
    const SharedSettingsSnapshot settings = settingsFor(theme);
    rig->startTheme();
    int index = 0;
    for (; index < warmUpFrames; ++index)
        rig->render(EngineRig::frame(settings, index, true));
    const std::string name = dumpName("moving", theme);
    const double start = processCpuSeconds();
    CALLGRIND_ZERO_STATS;
    for (auto _ : state) {
        rig->render(EngineRig::frame(settings, index++, true));
        CALLGRIND_DUMP_STATS_AT(name.c_str());
    }
    setProcessCpu(state, start);
}

void bareFrames(benchmark::State& state, Theme theme)
{
    std::vector<ReplayFrame> frames;
    for (const auto& frame : recordingOf(theme))
        frames.push_back(bare->prepare(frame));
    bare->setFixedState();
    auto index = static_cast<std::size_t>(warmUpFrames);
    for (std::size_t warmUp = 0; warmUp < index; ++warmUp)
        bare->replay(frames[warmUp]);
    const std::string name = dumpName("bare", theme);
    const double start = processCpuSeconds();
    CALLGRIND_ZERO_STATS;
    for (auto _ : state) {
        bare->replay(frames[index++ % frames.size()]);
        CALLGRIND_DUMP_STATS_AT(name.c_str());
    }
    recordings.erase(theme);
    setProcessCpu(state, start);
    bare->putBack();
}

struct Measured {
    double cpu = 0;
    double wall = 0;
    double processCpu = 0;
};

// Prints as usual and keeps each run's per-frame times for the table.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;

    std::map<std::string, Measured> runs;

    void ReportRuns(const std::vector<Run>& reports) override
    {
        for (const Run& run : reports) {
            if (run.error_occurred)
                continue;
            const auto counter = run.counters.find("process_cpu_us");
            runs[run.run_name.function_name] = {run.GetAdjustedCPUTime(), run.GetAdjustedRealTime(),
                                                counter == run.counters.end() ? 0.0 : double(counter->second)};
        }
        ConsoleReporter::ReportRuns(reports);
    }
};

std::vector<Theme> drawnThemes()
{
    std::vector<Theme> themes;
    for (const auto& entry : EnumTraits<Theme>::cases) {
        if (themeDraw(entry.value).pipeline)
            themes.push_back(entry.value);
    }
    return themes;
}

void printTable(const std::map<std::string, Measured>& runs, const std::vector<Theme>& themes)
{
    std::printf("\nPer frame at %ux%u, microseconds: the render thread's CPU, and the whole process's; then the\n"
                "whole process's with the pointer moving, and each theme's whole process against contour's\n",
                kWidth, kHeight);
    std::printf("%-12s %12s %12s %7s   %14s %14s %7s   %14s %9s %9s\n", "theme", "engine CPU", "bare CPU", "ratio",
                "engine process", "bare process", "ratio", "moving process", "x contour", "moving x");
    const auto processOf = [&runs](const std::string& name) {
        const auto found = runs.find(name);
        return found == runs.end() ? 0.0 : found->second.processCpu;
    };
    const double contourStill = processOf("engine/contour");
    const double contourMoving = processOf("moving/contour");
    for (const Theme theme : themes) {
        const auto engine = runs.find("engine/" + nameOf(theme));
        const auto bareRun = runs.find("bare/" + nameOf(theme));
        if (engine == runs.end() || bareRun == runs.end())
            continue;
        const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
        const double moving = processOf("moving/" + nameOf(theme));
        std::printf("%-12s %12.1f %12.1f %7.2f   %14.1f %14.1f %7.2f   %14.1f %9.2f %9.2f\n", nameOf(theme).c_str(),
                    engine->second.cpu, bareRun->second.cpu, ratio(engine->second.cpu, bareRun->second.cpu),
                    engine->second.processCpu, bareRun->second.processCpu,
                    ratio(engine->second.processCpu, bareRun->second.processCpu), moving,
                    ratio(engine->second.processCpu, contourStill), ratio(moving, contourMoving));
    }
    std::printf("Not drawn on the GPU (their pictures are the desktop window's video and web layers; the engine "
                "only clears the drawable): ");
    bool first = true;
    for (const auto& entry : EnumTraits<Theme>::cases) {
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
    if (const char* frames = std::getenv("HALCYONITE_BENCH_FRAMES"); frames && std::atoi(frames) > 0)
        measuredFrames = std::atoi(frames);
    if (RUNNING_ON_VALGRIND)
        warmUpFrames = 1;
    // Fonts and images of the neon, glyph and ASCII themes need the GUI side.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    EngineRig engineRig;
    BareReplay bareReplay(engineRig.uniformAlignment(), engineRig.storageAlignment());
    rig = &engineRig;
    bare = &bareReplay;

    const std::vector<Theme> themes = drawnThemes();
    for (const Theme theme : themes) {
        const std::string name = nameOf(theme);
        benchmark::RegisterBenchmark(("engine/" + name).c_str(), engineFrames, theme)
            ->Iterations(measuredFrames)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("bare/" + name).c_str(), bareFrames, theme)
            ->Iterations(measuredFrames)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("moving/" + name).c_str(), movingFrames, theme)
            ->Iterations(measuredFrames)
            ->Unit(benchmark::kMicrosecond);
    }

    CollectingReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                      : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printTable(reporter.runs, themes);
    benchmark::Shutdown();
    recordings.clear(); // GL objects go while the context lives
    rig = nullptr;
    bare = nullptr;
    return 0;
}
