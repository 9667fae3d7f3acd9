#pragma once
// What the renderer does for each theme, one row a theme: which engine it
// needs built, whether the field passes run, which engine pipeline draws, which textures the fragment
// function gets by index, what the draw adds (the math curve, one draw per
// helix instance, the weather particles, the placed glyphs), and which engine refreshes its
// textures before the uniform fill or inside the render pass, and which
// encodes compute passes of its own.
//
// A row without a pipeline draws nothing: the ticker, garden and video
// themes (their pictures come from the desktop window's own layers), and the
// themes whose engine is not built yet.

#include <array>
#include <cstddef>
#include <memory>
#include <optional>

#include "engine/ThemeEngines.h"
#include "platform/gpu/Geometry.h"
#include "settings/Theme.h"

namespace halcyonite {

namespace gpu {
class ComputeCommandEncoder;
class RenderPipelineState;
class Texture;
} // namespace gpu

struct SettingsSnapshot;
struct SharedFieldResources;
struct SimulationUniforms;

enum class ThemeDrawKind {
    fullScreen,     // one triangle of three vertices
    mathCurve,      // plus the curve points, their count and their extent
    helixInstances, // one full-screen triangle per helix instance
    weather,        // the composite, then the rain and snow particles
    glyphSwarm,     // plus the items the glyph engine placed this frame
    tideWaterline,  // plus each column's waterline, which tide's own pass wrote
};

struct ThemeDraw {
    using PipelineOf = std::shared_ptr<gpu::RenderPipelineState> (*)(const ThemeEngines&);
    using TextureOf = std::shared_ptr<gpu::Texture> (*)(const ThemeEngines&, const SharedFieldResources&);
    using EngineUpdate = void (*)(ThemeEngines&, const SettingsSnapshot&);
    using EngineSimulation = void (*)(ThemeEngines&, gpu::ComputeCommandEncoder&, SharedFieldResources&,
                                      const SimulationUniforms&, gpu::Size drawableSize);
    static constexpr std::size_t maxTextures = 5;

    Theme theme;
    // The engine whose pipelines draw it; none for the rows without one.
    std::optional<ThemeEngineKind> engine;
    bool runsFieldPasses = true;
    PipelineOf pipeline = nullptr;
    std::array<TextureOf, maxTextures> fragmentTextures{}; // by index; stops at the first null
    ThemeDrawKind kind = ThemeDrawKind::fullScreen;
    EngineUpdate beforeFill = nullptr;   // the fill reads the engine's image size; before the pipeline is asked for
    EngineUpdate inPass = nullptr;       // refreshed right before the draw
    EngineSimulation simulate = nullptr; // the theme's own compute passes, after the field's, for the drawable
};

const ThemeDraw& themeDraw(Theme theme);

} // namespace halcyonite
