#pragma once
// What every theme engine is: a small final class that, once, at start-up,
// looks up its named vertex, fragment and compute functions in the shader
// library and builds its pipelines from them (ThemePipelineBuilder), keeps
// the textures its theme samples (starting from a fallback texture), and,
// each frame, brings those textures in line with the settings. The
// weather, ASCII and glyph engines also encode compute passes into the
// renderer's compute encoder. An engine that draws with one render pipeline
// of its own builds it, and its fallback texture, through PipelineTheme.
//
// Making an engine: Engine(device, library, pixelFormat) throws a
// ThemeEngineError of the engine's own code and text (or the GPU layer's
// error, unchanged, when GL refuses a pipeline) and leaves nothing behind.
// The renderer always passes bgra8Unorm, the drawables' format.
//
// The renderer calls the concrete classes directly; nothing dispatches
// through this interface. It exists so every engine offers the same two
// per-frame operations with the same meaning, and so a test can hold any
// engine by it. Both run on the render thread, one frame at a time.

#include "platform/gpu/Geometry.h"

namespace halcyonite {

struct SettingsSnapshot;
struct SharedFieldResources;
struct SimulationUniforms;

namespace gpu {
class ComputeCommandEncoder;
}

class ThemeEngine {
public:
    virtual ~ThemeEngine() = default;

    // Brings the engine's textures in line with `settings`. Compares a small
    // key with the last one and returns without allocating when nothing
    // changed. Engines without textures do nothing.
    virtual void updateResources(const SettingsSnapshot& settings) = 0;

    // Encodes the engine's compute passes for one surface into the frame's
    // open compute encoder, reading and writing that surface's field
    // resources (the renderer stores them back after the frame).
    // `drawableSize` is the size in pixels of the drawable the frame's draw
    // goes to. The weather engine advances its simulation here, the ASCII
    // engine describes what each cell shows, and the glyph engine places its
    // items for the draw.
    virtual void encodeSimulation(gpu::ComputeCommandEncoder& encoder, SharedFieldResources& resources,
                                  const SimulationUniforms& uniforms, gpu::Size drawableSize) = 0;

protected:
    ThemeEngine() = default;
    ThemeEngine(const ThemeEngine&) = delete;
    ThemeEngine& operator=(const ThemeEngine&) = delete;
};

} // namespace halcyonite
