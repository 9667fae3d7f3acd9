#pragma once
// Turns one frame of engine input into pixels, for every desktop display and
// for the main window's preview.
//
// Per display and frame (render thread, the GL context current):
//   1. find the display's shared field (none yet: draw nothing this frame)
//   2. one command buffer for everything below
//   3. the ASCII and liquid glass engines refresh their images (the fill
//      reads their sizes; liquid glass draws with a pipeline of its picture
//      and lens, asked for after), then the uniform block is filled
//   4. the next drawable (none: skip; nothing is committed, the field state
//      is not written back)
//   5. one compute pass: the field passes (not for ticker, garden, video,
//      space, weather), then the theme's own passes for the drawable (the
//      weather simulation, the ASCII cells)
//   6. the drawable cleared transparent (the preview: opaque black), then the
//      theme's draw, by the theme draw table
//   7. a waiting capture request for this display is copied from the drawable
//   8. present, commit, write the field resources back
// Leaving the math theme (on a desktop frame) frees the curve buffers. An
// engine none of whose themes drew a frame (desktop or preview) for the
// idle delay is let go on a later frame, and a theme sharing the contour
// engine has its pipeline let go; either is built again on its theme's next
// frame, as on its first (see IdleEngineRelease). Where the driver keeps
// what it compiled for a context until the context goes, the render
// thread's context is renewed (when the options say how) at a theme switch,
// before the chosen theme's first frame (see ContextRenewalPlan): once its
// work is done, a new context of the same share group takes its place, so
// what the driver kept for the old one goes with it; the chosen theme
// compiles its shaders in the new one on that first frame, and every theme
// draws as before.
//
// Set-up wants a current GL 4.5 core context on the calling thread, and that
// thread is the render thread from then on. It fails with the rendering
// domain's errors: -10 "OpenGL unavailable" (no GL 4.5 core context; what
// the context lacks is the error's reason), -11 "Unable to create command
// queue", -12 "Unable to load default OpenGL shader library" (the shader
// folder holds no functions); the field kernels' and the
// theme engines' errors pass through unchanged. An engine built later, on the
// first frame that needs it, and failing is logged once and never tried
// again: its themes then only clear the drawable, as a theme without a
// pipeline does. Tear-down may happen on any
// thread: GL objects let go elsewhere are deleted by the device on the render
// thread.

#include <QImage>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "engine/ContextRenewalPlan.h"
#include "engine/DisplaySurface.h"
#include "engine/IdleEngineRelease.h"
#include "engine/MathCurve.h"
#include "engine/MathCurveSampler.h"
#include "engine/PreviewCaptureRequest.h"
#include "engine/ThemeEngines.h"
#include "engine/UniformFill.h"
#include "platform/gpu/RenderPassDescriptor.h"
#include "render/DisplayContext.h"
#include "render/SimulationUniforms.h"
#include "settings/Theme.h"

namespace halcyonite {

namespace gpu {
class Buffer;
class CommandBuffer;
class CommandQueue;
class Device;
class DrawableLayer;
class Library;
class RenderCommandEncoder;
class Texture;
} // namespace gpu

struct FrameContext;
struct SettingsSnapshot;
struct SharedFieldResources;
struct ThemeDraw;
class SharedFieldBuilder;
enum class FieldStep;

struct RendererOptions {
    // Where the default shader library is read from (the shaders compiled
    // into the binary).
    std::string shaderFolder = ":/shaders";
    // Each display's top-left corner in the cursor's global space, so the
    // cursor reaches the shaders relative to the display drawn.
    UniformFill::DisplayOriginLookup displayOrigin;
    // Set-up builds only this theme's engine (its errors still end set-up);
    // every other engine is built on the first frame of a theme that needs
    // it. None: every engine at set-up, in the fixed order.
    std::optional<Theme> startTheme;
    // Read once a frame for the idle delay; the steady clock when empty.
    std::function<std::chrono::steady_clock::time_point()> clock;
    // How long an engine stays built after its themes' last frame.
    std::chrono::steady_clock::duration idleEngineDelay = IdleEngineRelease::standardDelay;
    // Replaces the calling thread's current context with a new one of the
    // same share group, current on the same thread, and destroys the old
    // one; false when no new one could be made (the old one is current
    // still). Empty: the context is kept for the renderer's life, as it is
    // on a driver that needs no renewal (ContextRenewalPlan).
    std::function<bool()> renewContext;
};

class Renderer {
public:
    static constexpr gpu::PixelFormat drawablePixelFormat = gpu::PixelFormat::bgra8Unorm;

    explicit Renderer(RendererOptions options = {});
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // One frame for a desktop display. `windowCount` reaches the GPU as a
    // 32-bit count (clamped to its range). True when the frame was presented
    // to the display's layer; false when it was skipped (no field resources
    // yet, no free drawable while the window still holds its last two).
    bool render(const DisplaySurface& surface, const FrameContext& frame,
                const std::shared_ptr<gpu::Buffer>& windowBuffer, std::int64_t windowCount);
    // The same frame for the preview's layer, under `display.id`: opaque
    // black behind the theme, never a capture, the math curves kept.
    void renderPreview(const std::shared_ptr<gpu::DrawableLayer>& layer, const DisplayContext& display,
                       const FrameContext& frame, const std::shared_ptr<gpu::Buffer>& windowBuffer,
                       std::int64_t windowCount);
    // Gives `displayID` field resources of exactly `gridSize` when it has none
    // or others; when they cannot be made, nothing changes.
    void preparePreviewResources(std::uint32_t displayID, GridSize gridSize);

    const SimulationUniforms& fillUniforms(const FrameContext& frame, const DisplayContext& display);
    MathCurve mathCurve(const FrameContext& frame);

    // Replaces the waiting capture request (thread-safe); an earlier one is
    // dropped without being answered. Null clears it.
    void setPendingPreviewCapture(std::optional<PreviewCaptureRequest> request);
    bool hasPendingPreviewCapture() const;

    // The frame in `texture` (bgra8Unorm) as a premultiplied 32-bit image,
    // top row first; null when the texture is empty or of another format.
    static QImage imageFromTexture(const gpu::Texture& texture);

    const std::shared_ptr<gpu::Device>& device() const { return device_; }
    const std::shared_ptr<gpu::CommandQueue>& commandQueue() const { return commandQueue_; }
    const std::shared_ptr<gpu::Library>& library() const { return library_; }
    SharedFieldBuilder& sharedFieldBuilder() { return *sharedFieldBuilder_; }
    const ThemeEngines& themeEngines() const { return engines_; }

private:
    struct Target;
    struct DrawInputs;

    bool renderFrame(const Target& target, const FrameContext& frame, const std::shared_ptr<gpu::Buffer>& windowBuffer,
                     std::int64_t windowCount);
    void encodeThemeDraw(gpu::RenderCommandEncoder& encoder, gpu::CommandBuffer& commandBuffer, const ThemeDraw& draw,
                         DrawInputs& inputs);
    void encodeMathCurve(gpu::RenderCommandEncoder& encoder, gpu::CommandBuffer& commandBuffer,
                         const FrameContext& frame);
    void encodeHelixInstances(gpu::RenderCommandEncoder& encoder, const DrawInputs& inputs);
    void fulfilPreviewCapture(gpu::CommandBuffer& commandBuffer, const std::shared_ptr<gpu::Texture>& drawableTexture,
                              std::uint32_t displayID);
    ThemeImageMetrics themeImageMetrics() const;
    // Builds the draw's engine if it is missing, brings it in line with
    // `settings` (the draw's beforeFill) and builds the pipeline that then
    // draws if that is missing; false when either is missing and cannot be
    // built.
    bool hasEngineFor(const ThemeDraw& draw, const SettingsSnapshot& settings);
    // Whether the field step a frame of `block` runs is built or can be
    // built now; one that cannot is said once and never tried again.
    bool hasFieldStepFor(const SimulationUniforms& block, bool hasWindowBuffer);
    // Counts the frame's theme (if it has an engine) as drawn now and lets
    // go what has been idle too long; every frame, also one without an
    // engine (the web themes', the video's).
    void releaseIdleEngines(std::optional<Theme> drawn);
    // The context made anew, once the work committed on the old one is done.
    void renewContext();

    std::shared_ptr<gpu::Device> device_;
    std::shared_ptr<gpu::CommandQueue> commandQueue_;
    std::shared_ptr<gpu::Library> library_;
    std::unique_ptr<SharedFieldBuilder> sharedFieldBuilder_;
    ThemeEngines engines_;
    std::function<std::chrono::steady_clock::time_point()> clock_;
    IdleEngineRelease idleEngines_;
    std::function<bool()> renewContext_;
    ContextRenewalPlan renewalPlan_;
    std::set<ThemeEngineKind> failedEngines_; // built late and failed; not tried again
    std::set<FieldStep> failedFieldSteps_;
    std::set<Theme> failedPipelines_; // likewise, a theme's pipeline in a built engine
    MathCurveSampler mathCurves_;
    UniformFill uniformFill_;
    std::shared_ptr<gpu::Buffer> noCurvePoints_; // bound when there is no curve

    mutable std::mutex previewCaptureLock_;
    std::optional<PreviewCaptureRequest> pendingPreviewCapture_;

    gpu::RenderPassDescriptor passDescriptor_; // every desktop frame reuses it
    // The draw's block when the field ran on a grid other than the display's.
    // A member, not a std::optional on the frame's stack: that is zeroed
    // whole (some 1,400 bytes) every frame, needed or not.
    SimulationUniforms regridded_;
};

} // namespace halcyonite
