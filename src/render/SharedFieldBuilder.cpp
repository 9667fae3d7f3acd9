/*
 * Allocates zeroed field textures and buffers for each display and encodes the compute dispatch
 * that advances them by a frame. Construction checks that the kernels exist, prepareResources
 * fills resourcesByDisplay, and encodeFieldPasses takes one such record, picks a step from the
 * uniform block, binds the textures and dispatches over the grid. The current and the other field
 * take turns as source and target through the record's useAAsSource flag, which flips after each
 * dispatch, so the order of encode calls on a record matters. Pipelines are cached by step and
 * serve every record.
 */
#include "render/SharedFieldBuilder.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/gpu/Buffer.h"
#include "platform/gpu/ComputeCommandEncoder.h"
#include "platform/gpu/ComputePipelineState.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Library.h"
#include "platform/gpu/Texture.h"
#include "platform/Log.h"
#include "render/RenderingError.h"
#include "render/SimulationUniforms.h"

namespace halcyonite {

namespace {

// The texture slots of a record, in the order they are made.
constexpr std::shared_ptr<gpu::Texture> SharedFieldResources::*kTextureSlots[] = {
    &SharedFieldResources::sdfTexture,
    &SharedFieldResources::windowInfluenceTexture,
    &SharedFieldResources::cursorInfluenceTexture,
    &SharedFieldResources::forceTexture,
    &SharedFieldResources::scalarTextureA,
    &SharedFieldResources::scalarTextureB,
    &SharedFieldResources::weatherPrecipTexture,
    &SharedFieldResources::weatherSnowAccumTexture,
    &SharedFieldResources::weatherLightningTexture,
    &SharedFieldResources::weatherFogTextureA,
    &SharedFieldResources::weatherFogTextureB,
};

// Pairs a record's buffer member with its length in bytes, so one loop in makeResources can
// allocate, clear and store them; these lengths do not depend on the grid.
struct BufferSlot {
    std::shared_ptr<gpu::Buffer> SharedFieldResources::*member;
    std::size_t length;
};

constexpr BufferSlot kBufferSlots[] = {
    {&SharedFieldResources::weatherRainBuffer, SharedFieldResources::rainBufferLength},
    {&SharedFieldResources::weatherSnowBuffer, SharedFieldResources::snowBufferLength},
    {&SharedFieldResources::weatherLightningStateBuffer, SharedFieldResources::lightningStateBufferLength},
};

// Bytes per texel of r16Float, the format makeResources asks for; the size of the zero data and
// its row stride both rest on it, so format and constant must change together.
constexpr std::size_t kHalfFloatBytes = 2;

// By FieldStep.
constexpr const char* kStepKernels[] = {"step_field", "step_field_windows", "step_field_autopilot"};

void logAllocationFailure(GridSize gridSize)
{
    platform::log::error("SharedFieldBuilder: Failed to allocate shared field resources for grid "
                         + std::to_string(gridSize.columns) + "x" + std::to_string(gridSize.rows));
}

SimulationUniforms withGrid(const SimulationUniforms& block, GridSize gridSize)
{
    SimulationUniforms sized = block;
    sized.gridSize = {gridSize.columns, gridSize.rows};
    return sized;
}

} // namespace

SharedFieldBuilder::SharedFieldBuilder(std::shared_ptr<gpu::Device> device, std::shared_ptr<gpu::Library> library,
                                       bool stepsOnFirstUse)
    : device_(std::move(device)), library_(std::move(library))
{
    // The passes stay in the library as what the fused steps are held to; a
    // library without one of them is not the field's.
    for (const char* pass : {"clear_decay", "build_window_sdf", "build_cursor_influence", "inject_forces",
                             "autopilot_forces", "integrate_field"})
        fieldFunction(pass);
    // step() indexes this same table by FieldStep, so its order must match the enum's.
    for (const char* kernel : kStepKernels)
        fieldFunction(kernel);
    if (!stepsOnFirstUse)
        for (const FieldStep which : {FieldStep::plain, FieldStep::windows, FieldStep::autopilot})
            step(which);
}

FieldStep SharedFieldBuilder::stepFor(const SimulationUniforms& block, bool hasWindowBuffer)
{
    // Tested first, so autopilot wins even when window influence is on and a window buffer was
    // passed.
    if (block.autoPilotEnabled != 0)
        return FieldStep::autopilot;
    if (block.windowInfluenceEnabled != 0 && hasWindowBuffer)
        return FieldStep::windows;
    return FieldStep::plain;
}

const std::shared_ptr<gpu::ComputePipelineState>& SharedFieldBuilder::step(FieldStep which) const
{
    // A reference into the cache, valid as long as the builder. If building throws, the slot stays
    // null and the next call tries again.
    auto& pipeline = steps_[static_cast<std::size_t>(which)];
    if (!pipeline)
        pipeline = makeFieldPipeline(kernelName(which));
    return pipeline;
}

const char* SharedFieldBuilder::kernelName(FieldStep which)
{
    return kStepKernels[static_cast<std::size_t>(which)];
}

bool SharedFieldBuilder::isBuilt(FieldStep which) const
{
    return steps_[static_cast<std::size_t>(which)] != nullptr;
}

SharedFieldBuilder::~SharedFieldBuilder() = default;

std::shared_ptr<gpu::Function> SharedFieldBuilder::fieldFunction(const char* name) const
{
    // A null library is reported as a missing function too, so the constructor throws for the
    // first pass name instead of dereferencing null.
    auto function = library_ ? library_->makeFunction(name) : nullptr;
    if (!function)
        throw RenderingError::missingFunction(QString::fromLatin1(name));
    return function;
}

std::shared_ptr<gpu::ComputePipelineState> SharedFieldBuilder::makeFieldPipeline(const char* name) const
{
    return device_->makeComputePipelineState(fieldFunction(name));
}

std::optional<SharedFieldResources> SharedFieldBuilder::makeResources(GridSize gridSize) const
{
    SharedFieldResources made;
    made.gridSize = gridSize;
    const auto descriptor =
        gpu::TextureDescriptor::texture2D(gpu::PixelFormat::r16Float, gridSize.columns, gridSize.rows,
                                          gpu::TextureUsage::shaderRead | gpu::TextureUsage::shaderWrite);
    // New GPU textures hold whatever the memory held, NaN included, and the
    // integration would carry a NaN along for ever: every texture starts at 0.
    const std::vector<std::byte> zeros(std::size_t{gridSize.columns} * gridSize.rows * kHalfFloatBytes);
    // The upload covers the whole texture from one zero block: a 256 by 128 grid needs 65536
    // bytes, at 512 bytes a row.
    const auto whole = gpu::Region::make2D(0, 0, gridSize.columns, gridSize.rows);
    for (const auto slot : kTextureSlots) {
        // A grid with zero columns or rows never reaches the device; it takes the same path as a
        // failed allocation.
        auto texture = gridSize.columns && gridSize.rows ? device_->makeTexture(descriptor) : nullptr;
        if (!texture) {
            logAllocationFailure(gridSize);
            // Leaving here destroys the partly filled record, which drops its hold on the textures
            // made so far.
            return std::nullopt;
        }
        texture->replaceRegion(whole, 0, zeros.data(), std::size_t{gridSize.columns} * kHalfFloatBytes);
        made.*slot = std::move(texture);
    }
    for (const BufferSlot& slot : kBufferSlots) {
        auto buffer = device_->makeBuffer(slot.length);
        if (!buffer) {
            logAllocationFailure(gridSize);
            return std::nullopt;
        }
        if (void* contents = buffer->contents())
            std::memset(contents, 0, slot.length);
        made.*slot.member = std::move(buffer);
    }
    // Both textures of each pair are zero at this point, so the flags only fix a known starting
    // side.
    made.useAAsSource = true;
    made.useAAsWeatherFogSource = true;
    return made;
}

void SharedFieldBuilder::prepareResources(std::span<const DisplayContext> displays)
{
    // Runs before anything new is made, so the records of departed displays are let go before more
    // memory is asked for.
    std::erase_if(resourcesByDisplay, [&](const auto& entry) {
        const bool listed = std::any_of(displays.begin(), displays.end(),
                                        [&](const DisplayContext& display) { return display.id == entry.first; });
        return !listed && !preservedDisplayIDs.contains(entry.first);
    });
    for (const DisplayContext& display : displays) {
        const auto existing = resourcesByDisplay.find(display.id);
        // Only the grid is compared: a display that moved keeps its field, while one going from
        // 128x72 to 256x144 starts again from zero.
        if (existing != resourcesByDisplay.end() && existing->second.gridSize == display.gridSize)
            continue;
        // After a failure the stored grid still differs or the entry is still absent, so the next
        // call tries again.
        if (auto made = makeResources(display.gridSize))
            resourcesByDisplay.insert_or_assign(display.id, std::move(*made));
    }
}

void SharedFieldBuilder::resetAllResources()
{
    for (auto& [displayID, resources] : resourcesByDisplay) {
        // Assigned in place, so pointers from resources() still point at the entry. If allocation
        // fails, the old record stays with its contents and flags.
        if (auto made = makeResources(resources.gridSize))
            resources = std::move(*made);
    }
}

const SharedFieldResources* SharedFieldBuilder::resources(std::uint32_t displayID) const
{
    // The pointer goes into the map and dangles once prepareResources erases that entry. Null
    // means the display has no record, for instance because its first allocation failed.
    const auto found = resourcesByDisplay.find(displayID);
    return found == resourcesByDisplay.end() ? nullptr : &found->second;
}

void SharedFieldBuilder::dispatchFieldThreads(gpu::ComputeCommandEncoder& encoder,
                                              const std::shared_ptr<gpu::ComputePipelineState>& pipeline,
                                              GridSize gridSize)
{
    // The lower bound of 1 prevents a division by zero below.
    const std::uint32_t width = std::max<std::uint32_t>(pipeline->threadExecutionWidth(), 1);
    // Fills the group with whole rows: width 32 and a limit of 1024 give 32 by 32. A limit below
    // the width would divide to 0, hence the bound.
    const std::uint32_t height = std::max<std::uint32_t>(pipeline->maxTotalThreadsPerThreadgroup() / width, 1);
    encoder.setComputePipelineState(pipeline);
    encoder.dispatchThreads(gpu::Size{gridSize.columns, gridSize.rows, 1}, gpu::Size{width, height, 1});
}

void SharedFieldBuilder::encodeFieldPasses(gpu::ComputeCommandEncoder& encoder, SharedFieldResources& resources,
                                           const SimulationUniforms& frameBlock,
                                           const std::shared_ptr<gpu::Buffer>& windowBuffer,
                                           std::uint32_t windowCount) const
{
    // The renderer hands a block already sized to the field: not copied again.
    // (The copy lives only in its branch: an empty std::optional of the block
    // is zeroed whole, every frame.)
    if (frameBlock.gridSize.x == resources.gridSize.columns && frameBlock.gridSize.y == resources.gridSize.rows) {
        encodeSizedFieldPasses(encoder, resources, frameBlock, windowBuffer, windowCount);
        return;
    }
    const SimulationUniforms resized = withGrid(frameBlock, resources.gridSize);
    encodeSizedFieldPasses(encoder, resources, resized, windowBuffer, windowCount);
}

void SharedFieldBuilder::encodeSizedFieldPasses(gpu::ComputeCommandEncoder& encoder, SharedFieldResources& resources,
                                                const SimulationUniforms& block,
                                                const std::shared_ptr<gpu::Buffer>& windowBuffer,
                                                std::uint32_t windowCount) const
{
    encoder.setTexture(resources.windowInfluenceTexture, 0);
    encoder.setTexture(resources.cursorInfluenceTexture, 1);
    encoder.setTexture(resources.forceTexture, 2);
    // Both fields are looked up through useAAsSource, so they must be bound before the flag flips
    // below.
    encoder.setTexture(resources.currentField(), 3);
    encoder.setTexture(resources.otherField(), 4);
    // Only the windows step takes the distance texture and the window records, which moves the
    // block from index 0 to index 2. These indices must agree with the kernels' own.
    const FieldStep which = stepFor(block, windowBuffer != nullptr);
    if (which == FieldStep::windows) {
        encoder.setTexture(resources.sdfTexture, 5);
        encoder.setBuffer(windowBuffer, 0, 0);
        encoder.setValue(windowCount, 1);
        encoder.setValue(block, 2);
    } else {
        encoder.setValue(block, 0);
    }
    // With steps built on first use this call may compile and throw. The flip comes after it, so a
    // failed step leaves the record's source unchanged.
    dispatchFieldThreads(encoder, step(which), resources.gridSize);
    resources.useAAsSource = !resources.useAAsSource;
}

} // namespace halcyonite
