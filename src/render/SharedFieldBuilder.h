#pragma once
// The shared field most themes draw from: its compute kernels and, for every
// display and for the preview, one set of field resources. The frame loop
// makes the builder follow the display list and resets the fields on a theme
// change; the renderer encodes the field passes once per display and frame.
//
// A frame's passes (clear_decay, build_window_sdf, build_cursor_influence,
// inject_forces or autopilot_forces, integrate_field) each read only their
// own cell of what the ones before them wrote, so they run fused, as one
// dispatch of step_field, step_field_windows or step_field_autopilot, which
// leave every texture as the passes one after the other would (field.glsl).
//
// Everything here runs on the render thread.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>

#include "render/DisplayContext.h"
#include "render/SharedFieldResources.h"

namespace halcyonite {

struct SimulationUniforms;

namespace gpu {
class Buffer;
class ComputeCommandEncoder;
class ComputePipelineState;
class Device;
class Function;
class Library;
} // namespace gpu

// The fused kernel a frame runs, by the mode of its block.
enum class FieldStep { plain, windows, autopilot };

class SharedFieldBuilder {
public:
    // Looks for the six pass kernels in pass order, then for the three fused
    // steps, and builds the steps. Throws RenderingError (code -1, "Missing
    // OpenGL shader function: <name>") for the first kernel the library lacks; a
    // kernel that does not compile throws the GPU layer's error. With
    // `stepsOnFirstUse` no step is built here but each on its first
    // step(), where its compile error then surfaces (each time asked).
    SharedFieldBuilder(std::shared_ptr<gpu::Device> device, std::shared_ptr<gpu::Library> library,
                       bool stepsOnFirstUse = false);
    ~SharedFieldBuilder();
    SharedFieldBuilder(const SharedFieldBuilder&) = delete;
    SharedFieldBuilder& operator=(const SharedFieldBuilder&) = delete;

    // Fresh resources of `gridSize`, every texture and buffer zeroed; none
    // (and a log line) when the GPU cannot make one of them.
    std::optional<SharedFieldResources> makeResources(GridSize gridSize) const;

    // Follows the display list: drops the entries of displays that left (but
    // not the preserved ones), keeps displays whose grid is unchanged, and
    // makes resources for new or resized ones. A display whose new resources
    // cannot be made keeps its old ones, if it had any.
    void prepareResources(std::span<const DisplayContext> displays);

    // Starts every field and weather state over, each at its own grid.
    void resetAllResources();

    const SharedFieldResources* resources(std::uint32_t displayID) const;

    // Which step a frame of `block` runs: autopilot's, else the window
    // distance's while the block enables window influence and there are
    // window records, else the plain one.
    static FieldStep stepFor(const SimulationUniforms& block, bool hasWindowBuffer);
    // The step's pipeline, built now if it is not yet (see the constructor).
    const std::shared_ptr<gpu::ComputePipelineState>& step(FieldStep which) const;
    bool isBuilt(FieldStep which) const;
    static const char* kernelName(FieldStep which);

    // Encodes one frame's field passes on `resources` (one fused dispatch)
    // and flips its useAAsSource, so currentField() is the field just
    // written. The block goes with gridSize replaced by the resources' grid.
    // `windowBuffer` and `windowCount` feed the window distance pass, which
    // runs only while the block enables window influence and autopilot is
    // off. Textures 0 window influence, 1 cursor influence, 2 force, 3 the
    // current field, 4 the next; with the window pass 5 the window distance,
    // buffer 0 the windows, bytes 1 their count, bytes 2 the block; else the
    // block at bytes 0.
    void encodeFieldPasses(gpu::ComputeCommandEncoder& encoder, SharedFieldResources& resources,
                           const SimulationUniforms& block, const std::shared_ptr<gpu::Buffer>& windowBuffer,
                           std::uint32_t windowCount) const;

    // Sets `pipeline` and runs one thread per cell of `gridSize`, in groups of
    // the kernel's own shape. Binds no texture, buffer or bytes: the caller
    // has. The weather passes use it too.
    static void dispatchFieldThreads(gpu::ComputeCommandEncoder& encoder,
                                     const std::shared_ptr<gpu::ComputePipelineState>& pipeline, GridSize gridSize);

    // One entry per display that has a field, plus the preview's.
    std::map<std::uint32_t, SharedFieldResources> resourcesByDisplay;
    // Entries prepareResources never removes (the preview while it is shown).
    std::set<std::uint32_t> preservedDisplayIDs;

private:
    // encodeFieldPasses with a block already sized to the resources' grid.
    void encodeSizedFieldPasses(gpu::ComputeCommandEncoder& encoder, SharedFieldResources& resources,
                                const SimulationUniforms& block, const std::shared_ptr<gpu::Buffer>& windowBuffer,
                                std::uint32_t windowCount) const;
    std::shared_ptr<gpu::Function> fieldFunction(const char* name) const;
    std::shared_ptr<gpu::ComputePipelineState> makeFieldPipeline(const char* name) const;

    std::shared_ptr<gpu::Device> device_;
    std::shared_ptr<gpu::Library> library_;
    // By FieldStep; built on first use when the constructor was asked to.
    mutable std::array<std::shared_ptr<gpu::ComputePipelineState>, 3> steps_;
};

} // namespace halcyonite
