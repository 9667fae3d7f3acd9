#include "engine/Renderer.h"

#include <algorithm>
#include <limits>

#include "engine/ContextRenewalPlan.h"
#include "engine/FrameContext.h"
#include "engine/GpuMathCurveBuffer.h"
#include "engine/ThemeDrawTable.h"
#include "platform/gpu/CommandBuffer.h"
#include "platform/gpu/CommandQueue.h"
#include "platform/gpu/ComputeCommandEncoder.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/DrawableLayer.h"
#include "platform/gpu/Error.h"
#include "platform/gpu/Library.h"
#include "platform/gpu/RenderCommandEncoder.h"
#include "platform/FreedMemory.h"
#include "platform/Log.h"
#include "render/RenderingError.h"
#include "render/SharedFieldBuilder.h"
#include "settings/SettingsSnapshot.h"
#include "themes/AsciiImage.h"
#include "themes/AsciiTheme.h"
#include "themes/ContourTheme.h"
#include "themes/GlyphTheme.h"
#include "themes/LiquidGlassTheme.h"
#include "themes/WeatherTheme.h"

namespace halcyonite {

namespace {

std::shared_ptr<gpu::Device> makeDevice()
{
    try {
        return gpu::Device::makeForCurrentContext();
    } catch (const gpu::Error& error) {
        throw RenderingError::gpuUnavailable(QString::fromStdString(error.what()));
    }
}

std::shared_ptr<gpu::CommandQueue> makeCommandQueue(gpu::Device& device)
{
    std::shared_ptr<gpu::CommandQueue> queue;
    try {
        queue = device.makeCommandQueue();
    } catch (const gpu::Error&) {
    }
    if (!queue)
        throw RenderingError::commandQueueUnavailable();
    return queue;
}

// A folder that cannot be read, or holds no function at all, is no library.
std::shared_ptr<gpu::Library> loadLibrary(gpu::Device& device, const std::string& folder)
{
    std::shared_ptr<gpu::Library> library;
    try {
        library = device.makeLibrary(folder);
    } catch (const gpu::Error&) {
    }
    if (!library || library->functionNames().empty())
        throw RenderingError::defaultLibraryUnavailable();
    return library;
}

// Every engine, or the start theme's alone.
ThemeEngines makeEngines(const std::shared_ptr<gpu::Device>& device, const std::shared_ptr<gpu::Library>& library,
                         std::optional<Theme> startTheme)
{
    if (!startTheme)
        return ThemeEngines::make(device, library, Renderer::drawablePixelFormat);
    ThemeEngines engines;
    if (const auto kind = themeDraw(*startTheme).engine)
        engines.makeEngine(*kind, device, library, Renderer::drawablePixelFormat, *startTheme);
    return engines;
}

// A drawable of at least one pixel each way.
bool isDrawn(const std::shared_ptr<gpu::Texture>& texture)
{
    return texture && texture->width() >= 1 && texture->height() >= 1;
}

} // namespace

// Where one frame goes: a desktop display or the preview.
struct Renderer::Target {
    const DisplayContext& context;
    gpu::DrawableLayer* layer;
    bool isPreview;
};

// What every draw of the frame binds besides its pipeline and textures.
struct Renderer::DrawInputs {
    const FrameContext& frame;
    const SharedFieldResources& resources;
    const SimulationUniforms& block;
    UniformFloat2 size;
    UniformFloat4 tint;
    gpu::Size drawableSize;
};

Renderer::Renderer(RendererOptions options)
    : device_(makeDevice()),
      commandQueue_(makeCommandQueue(*device_)),
      library_(loadLibrary(*device_, options.shaderFolder)),
      // With a start theme only the field step its first frame runs is
      // compiled before that frame; the others wait for their first use.
      sharedFieldBuilder_(std::make_unique<SharedFieldBuilder>(device_, library_, options.startTheme.has_value())),
      engines_(makeEngines(device_, library_, options.startTheme)),
      clock_(options.clock ? std::move(options.clock) : [] { return std::chrono::steady_clock::now(); }),
      idleEngines_(options.idleEngineDelay),
      renewContext_(std::move(options.renewContext)),
      renewalPlan_(renewContext_
                   && ContextRenewalPlan::driverKeepsCompiledShadersPerContext(device_->limits().renderer)),
      mathCurves_(GpuMathCurveBuffer::factory(device_)),
      uniformFill_(std::move(options.displayOrigin))
{
    // The math draw always has something at its points binding; the count of
    // 0 tells the shader there is no curve.
    noCurvePoints_ = device_->makeBuffer(sizeof(MathCurvePoint));
    passDescriptor_.colorAttachment.loadAction = gpu::LoadAction::clear;
    passDescriptor_.colorAttachment.storeAction = gpu::StoreAction::store;
    passDescriptor_.colorAttachment.clearColor = {0.0, 0.0, 0.0, 0.0};
    // What set-up built counts as drawn now, so that it too is let go if
    // its themes never draw.
    const auto now = clock_();
    for (const auto& entry : EnumTraits<Theme>::cases) {
        const auto kind = themeDraw(entry.value).engine;
        if (!kind || !engines_.has(*kind))
            continue;
        if (*kind != ThemeEngineKind::contour || engines_.contour->isBuilt(entry.value))
            idleEngines_.drawn(entry.value, now);
    }
}

Renderer::~Renderer() = default;

bool Renderer::render(const DisplaySurface& surface, const FrameContext& frame,
                      const std::shared_ptr<gpu::Buffer>& windowBuffer, std::int64_t windowCount)
{
    return renderFrame(Target{surface.context, surface.layer.get(), false}, frame, windowBuffer, windowCount);
}

void Renderer::renderPreview(const std::shared_ptr<gpu::DrawableLayer>& layer, const DisplayContext& display,
                             const FrameContext& frame, const std::shared_ptr<gpu::Buffer>& windowBuffer,
                             std::int64_t windowCount)
{
    renderFrame(Target{display, layer.get(), true}, frame, windowBuffer, windowCount);
}

void Renderer::preparePreviewResources(std::uint32_t displayID, GridSize gridSize)
{
    auto& table = sharedFieldBuilder_->resourcesByDisplay;
    const auto found = table.find(displayID);
    if (found != table.end() && found->second.gridSize == gridSize)
        return;
    if (auto made = sharedFieldBuilder_->makeResources(gridSize))
        table.insert_or_assign(displayID, std::move(*made));
}

const SimulationUniforms& Renderer::fillUniforms(const FrameContext& frame, const DisplayContext& display)
{
    return uniformFill_.fill(frame, display, themeImageMetrics());
}

MathCurve Renderer::mathCurve(const FrameContext& frame)
{
    const SettingsSnapshot& settings = *frame.settings;
    return mathCurves_.mathCurve(settings.math, settings.autoPilotEnabled, frame.time);
}

ThemeImageMetrics Renderer::themeImageMetrics() const
{
    // An engine not built yet has no image: the block carries what a new
    // engine would give.
    ThemeImageMetrics metrics;
    const std::array<float, 2> size = engines_.ascii ? engines_.ascii->imageSize() : std::array<float, 2>{};
    const AsciiImageLevels levels = engines_.ascii ? engines_.ascii->imageLevels() : kNeutralAsciiImageLevels;
    metrics.asciiImageSize = {size[0], size[1]};
    metrics.asciiImageLevels = {levels[0], levels[1], levels[2], 0.0f};
    const auto glassSize = engines_.liquidGlass ? engines_.liquidGlass->imageSize() : std::array<float, 2>{};
    metrics.liquidGlassImageSize = {glassSize[0], glassSize[1]};
    return metrics;
}

bool Renderer::hasEngineFor(const ThemeDraw& draw, const SettingsSnapshot& settings)
{
    if (!draw.engine)
        return true;
    if (failedEngines_.contains(*draw.engine) || failedPipelines_.contains(draw.theme))
        return false;
    // ThemeEngineError and the GPU layer's errors alike: said once, and the
    // theme shows nothing rather than stopping every other.
    const auto sayOnce = [&](const char* what, const std::exception& error) {
        platform::log::error(platform::log::withProductPrefix(std::string("the ") + what + " of theme "
                                                              + std::string(rawValue(draw.theme))
                                                              + " could not be built: " + error.what()));
    };
    if (!engines_.has(*draw.engine)) {
        try {
            engines_.makeEngine(*draw.engine, device_, library_, drawablePixelFormat, draw.theme);
        } catch (const std::exception& error) {
            failedEngines_.insert(*draw.engine);
            sayOnce("engine", error);
            return false;
        }
    }
    // The engine's update may change which of its pipelines draws (liquid
    // glass: the lens and whether a picture is shown), so it comes first. An
    // engine may build a theme's pipeline on its first use: asked here, so
    // that its failure is met once, before the frame is encoded.
    if (draw.beforeFill)
        draw.beforeFill(engines_, settings);
    try {
        if (draw.pipeline)
            draw.pipeline(engines_);
        return true;
    } catch (const std::exception& error) {
        failedPipelines_.insert(draw.theme);
        sayOnce("pipeline", error);
        return false;
    }
}

bool Renderer::hasFieldStepFor(const SimulationUniforms& block, bool hasWindowBuffer)
{
    const FieldStep which = SharedFieldBuilder::stepFor(block, hasWindowBuffer);
    if (failedFieldSteps_.contains(which))
        return false;
    try {
        sharedFieldBuilder_->step(which);
        return true;
    } catch (const std::exception& error) {
        failedFieldSteps_.insert(which);
        platform::log::error(platform::log::withProductPrefix(std::string("the field step ")
                                                              + SharedFieldBuilder::kernelName(which)
                                                              + " could not be built: " + error.what()));
        return false;
    }
}

void Renderer::releaseIdleEngines(std::optional<Theme> drawn)
{
    const auto now = clock_();
    if (drawn)
        idleEngines_.drawn(*drawn, now);
    bool released = false;
    for (const Theme due : idleEngines_.takeDue(now)) {
        const auto kind = themeDraw(due).engine;
        if (!kind || !engines_.has(*kind))
            continue;
        if (*kind == ThemeEngineKind::contour)
            engines_.contour->releasePipeline(due);
        const auto& themes = EnumTraits<Theme>::cases;
        const bool kindStillDrawn = std::any_of(themes.begin(), themes.end(), [&](const auto& entry) {
            return themeDraw(entry.value).engine == kind && idleEngines_.isLive(entry.value);
        });
        if (!kindStillDrawn)
            engines_.release(*kind);
        released = true;
    }
    // On software GL an engine's textures, buffers and compiled shaders are
    // the C library's heap blocks: freed, they stay resident until the heap
    // is trimmed. What the driver compiled for the context went at the
    // switch away from the theme (see ContextRenewalPlan), where it does.
    if (released)
        platform::returnFreedMemory();
}

void Renderer::renewContext()
{
    // Every frame committed on the old context is done (so the fences its
    // consumers wait on are signalled), and every name let go on another
    // thread is deleted there, while it is still current.
    commandQueue_->waitUntilIdle();
    device_->collectGarbage();
    device_->renewContext(renewContext_);
    platform::returnFreedMemory();
}

bool Renderer::renderFrame(const Target& target, const FrameContext& frame,
                           const std::shared_ptr<gpu::Buffer>& windowBuffer, std::int64_t windowCount)
{
    if (!frame.settings || !target.layer)
        return false;
    const auto found = sharedFieldBuilder_->resourcesByDisplay.find(target.context.id);
    if (found == sharedFieldBuilder_->resourcesByDisplay.end())
        return false;
    SharedFieldResources& resources = found->second;
    // Before anything of the frame is made, so a theme just chosen compiles
    // its shaders once, in the new context.
    if (renewalPlan_.renewBefore(frame.settings->theme))
        renewContext();
    // Encoding flips the ping-pong flags; a frame that is not committed puts
    // them back, so a skipped frame leaves them as they were.
    struct FlagsKept {
        SharedFieldResources& resources;
        const bool field = resources.useAAsSource;
        const bool fog = resources.useAAsWeatherFogSource;
        bool committed = false;
        ~FlagsKept()
        {
            if (committed)
                return;
            resources.useAAsSource = field;
            resources.useAAsWeatherFogSource = fog;
        }
    } flags{resources};

    auto commandBuffer = commandQueue_->makeCommandBuffer();
    if (!commandBuffer)
        return false;

    const SettingsSnapshot& settings = *frame.settings;
    // A theme whose engine cannot be built draws as one without a pipeline.
    static constexpr ThemeDraw clearOnly{};
    const ThemeDraw& themeRow = themeDraw(settings.theme);
    const ThemeDraw* chosen = hasEngineFor(themeRow, settings) ? &themeRow : &clearOnly;
    releaseIdleEngines(chosen->engine ? std::optional<Theme>(chosen->theme) : std::nullopt);
    if (chosen->engine)
        renewalPlan_.drewShaders(chosen->theme);
    if (!target.isPreview && chosen->kind != ThemeDrawKind::mathCurve)
        mathCurves_.dropCurves();

    // Taken before the compute passes, which some themes size for it (the
    // ASCII cells, the glyph tiles). Without one nothing is committed, so
    // nothing of the passes runs.
    auto drawable = target.layer->nextDrawable();
    if (!drawable || !isDrawn(drawable->texture()))
        return false;
    const gpu::Size drawableSize{drawable->texture()->width(), drawable->texture()->height(), 1};

    // The fill's own block, read before the next fill. The draw reads it as
    // it is unless the field passes ran on a grid other than the display's.
    const SimulationUniforms& filled = fillUniforms(frame, target.context);
    const SimulationUniforms* drawBlock = &filled;
    // A field step that cannot be built clears the frame, as a theme
    // without an engine does, and leaves the field as it is.
    static constexpr ThemeDraw clearOnlyFieldKept = [] {
        ThemeDraw cleared{};
        cleared.runsFieldPasses = false;
        return cleared;
    }();
    if (chosen->runsFieldPasses && !hasFieldStepFor(filled, windowBuffer != nullptr))
        chosen = &clearOnlyFieldKept;
    const ThemeDraw& draw = *chosen;
    // The passes and the draw set this block, each on its own; held, it is
    // copied once and bound without comparing its bytes again. The fill
    // leaves it as it is until the next frame's fill, after this commit.
    if (draw.runsFieldPasses || draw.simulate || draw.pipeline)
        commandBuffer->holdBytes(&filled, sizeof filled);
    if (auto compute = commandBuffer->makeComputeCommandEncoder()) {
        if (draw.runsFieldPasses) {
            const auto count = static_cast<std::uint32_t>(
                std::clamp<std::int64_t>(windowCount, 0, std::numeric_limits<std::uint32_t>::max()));
            sharedFieldBuilder_->encodeFieldPasses(*compute, resources, filled, windowBuffer, count);
            const UniformUInt2 fieldGrid{resources.gridSize.columns, resources.gridSize.rows};
            if (fieldGrid.x != filled.gridSize.x || fieldGrid.y != filled.gridSize.y) {
                regridded_ = filled;
                regridded_.gridSize = fieldGrid;
                drawBlock = &regridded_;
            }
        }
        if (draw.simulate)
            draw.simulate(engines_, *compute, resources, filled, drawableSize);
        compute->endEncoding();
    }

    gpu::RenderPassDescriptor previewPass;
    gpu::RenderPassDescriptor& pass = target.isPreview ? previewPass : passDescriptor_;
    pass.colorAttachment.texture = drawable->texture();
    pass.colorAttachment.loadAction = gpu::LoadAction::clear;
    pass.colorAttachment.storeAction = gpu::StoreAction::store;
    pass.colorAttachment.clearColor =
        target.isPreview ? gpu::ClearColor{0.0, 0.0, 0.0, 1.0} : gpu::ClearColor{0.0, 0.0, 0.0, 0.0};
    if (auto encoder = commandBuffer->makeRenderCommandEncoder(pass)) {
        const auto& texture = *drawable->texture();
        const RGBColor& tint = settings.tint;
        DrawInputs inputs{frame,
                          resources,
                          *drawBlock,
                          {static_cast<float>(texture.width()), static_cast<float>(texture.height())},
                          {tint.red, tint.green, tint.blue, 0.0f},
                          drawableSize};
        encodeThemeDraw(*encoder, *commandBuffer, draw, inputs);
        encoder->endEncoding();
    }
    // The descriptor outlives the frame; the drawable's texture must not.
    pass.colorAttachment.texture.reset();

    if (!target.isPreview)
        fulfilPreviewCapture(*commandBuffer, drawable->texture(), target.context.id);

    commandBuffer->present(std::move(drawable));
    commandBuffer->commit();
    flags.committed = true;
    return true;
}

void Renderer::encodeThemeDraw(gpu::RenderCommandEncoder& encoder, gpu::CommandBuffer& commandBuffer,
                               const ThemeDraw& draw, DrawInputs& inputs)
{
    if (!draw.pipeline)
        return; // nothing is drawn: the pass only clears the drawable
    auto pipeline = draw.pipeline(engines_);
    if (!pipeline)
        return;
    if (draw.inPass)
        draw.inPass(engines_, *inputs.frame.settings);

    encoder.setRenderPipelineState(std::move(pipeline));
    for (std::size_t index = 0; index < draw.fragmentTextures.size() && draw.fragmentTextures[index]; ++index)
        encoder.setFragmentTexture(draw.fragmentTextures[index](engines_, inputs.resources),
                                   static_cast<std::uint32_t>(index));
    encoder.setFragmentValue(inputs.size, 1);
    encoder.setFragmentValue(inputs.tint, 2);

    switch (draw.kind) {
    case ThemeDrawKind::helixInstances: encodeHelixInstances(encoder, inputs); return;
    case ThemeDrawKind::mathCurve: encodeMathCurve(encoder, commandBuffer, inputs.frame); break;
    case ThemeDrawKind::weather: encoder.setFragmentBuffer(inputs.resources.weatherLightningStateBuffer, 0, 3); break;
    case ThemeDrawKind::glyphSwarm:
        if (!engines_.glyph->bindSwarm(encoder, inputs.resources, inputs.block, inputs.drawableSize))
            return;
        break;
    case ThemeDrawKind::tideWaterline:
        // Without one (no buffer could be made) the theme shows nothing.
        if (!engines_.contour->tideWaterline())
            return;
        encoder.setFragmentBuffer(engines_.contour->tideWaterline(), 0, 3);
        break;
    case ThemeDrawKind::fullScreen: break;
    }
    encoder.setFragmentValue(inputs.block, 0);
    encoder.drawPrimitives(gpu::PrimitiveType::triangle, 0, 3);
    if (draw.kind == ThemeDrawKind::weather)
        engines_.weather->encodeParticleDraws(encoder, inputs.resources, inputs.block, inputs.size);
}

void Renderer::encodeMathCurve(gpu::RenderCommandEncoder& encoder, gpu::CommandBuffer& commandBuffer,
                               const FrameContext& frame)
{
    const MathCurve curve = mathCurve(frame);
    auto points = curve.buffer ? std::static_pointer_cast<GpuMathCurveBuffer>(curve.buffer)->bindFor(commandBuffer)
                               : noCurvePoints_;
    const std::uint32_t count = curve.buffer ? curve.count : 0;
    encoder.setFragmentBuffer(points, 0, 3);
    encoder.setFragmentValue(count, 4);
    encoder.setFragmentValue(UniformFloat2{curve.domain[0], curve.domain[1]}, 5);
}

void Renderer::encodeHelixInstances(gpu::RenderCommandEncoder& encoder, const DrawInputs& inputs)
{
    SimulationUniforms block = inputs.block;
    const auto& instances = inputs.frame.settings->helix.instances;
    if (instances.empty()) {
        block.helixInstancePosition = {};
        encoder.setFragmentValue(block, 0);
        encoder.drawPrimitives(gpu::PrimitiveType::triangle, 0, 3);
        return;
    }
    // Positions beyond the desktop's edge by more than a fifth are held there.
    constexpr float kPositionLimit = 1.2f;
    for (const HelixInstance& instance : instances) {
        block.helixRadius = instance.radius;
        block.helixPitch = instance.pitch;
        block.helixStrandThickness = instance.strandThickness;
        block.helixTwistSpeed = instance.twistSpeed;
        block.helixPhaseOffset = instance.phaseOffset;
        block.helixDepthShading = instance.depthShading;
        block.helixWobble = instance.wobble;
        block.helixRotation = instance.rotation;
        block.helixStrandColor = {instance.strandColorR, instance.strandColorG, instance.strandColorB, 0.0f};
        block.helixInstancePosition = {std::clamp(instance.positionX, -kPositionLimit, kPositionLimit),
                                       std::clamp(instance.positionY, -kPositionLimit, kPositionLimit), 0.0f, 0.0f};
        encoder.setFragmentValue(block, 0);
        encoder.drawPrimitives(gpu::PrimitiveType::triangle, 0, 3);
    }
}

} // namespace halcyonite
