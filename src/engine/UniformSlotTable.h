#pragma once
// Where every field of the simulation uniform block comes from: one row per
// slot (or per lane, where two keys share a two-component slot), naming its
// source. Most rows copy a setting as it is, named by its payload key; a few
// copy a record member no key carries; the rest are derived rules (the
// cursor, the theme's cursor force and line values, the pictures' sizes, the
// ASCII atlas and the weather particle budget), which read what the fill
// worked out once for the frame.
//
// Copies convert as the shaders expect: a switch becomes 1 or 0 (in a float
// slot 1.0 or 0.0), an enumeration its case index, a colour its components
// with the spare lane 0. The fill runs every row for every frame, whatever
// the theme, so the shaders never see a value left over from another theme.

#include "engine/UniformFillRules.h"
#include "render/SimulationUniforms.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace halcyonite {

struct DisplayContext;
struct FrameContext;
struct SettingsSnapshot;

// The cursor as the block carries it, display-relative.
struct CursorInputs {
    UniformFloat2 position;
    UniformFloat2 velocity;
    UniformFloat2 acceleration;
};

// What the ASCII and liquid glass engines know about their pictures; the
// block carries it only while their theme is drawn.
struct ThemeImageMetrics {
    UniformFloat2 asciiImageSize;
    UniformFloat3 asciiImageLevels{0.0f, 1.0f, 1.0f, 0.0f}; // black point, white point, gamma
    UniformFloat2 liquidGlassImageSize;
};

// Everything a row may read: the frame's inputs and what the fill derived
// from them once, before the rows run.
struct UniformFillInputs {
    const FrameContext& frame;
    const DisplayContext& display;
    const SettingsSnapshot& settings;
    const ThemeImageMetrics& images;
    float time = 0.0f;
    CursorInputs cursor;
    float cursorForce = 0.0f;
    LineValues line;
    AsciiAtlasShape asciiAtlas;
    WeatherParticleBudget particleBudget;
};

enum class UniformSource : std::uint8_t {
    payloadKey, // copied from the setting the payload key names
    member,     // copied from a record member no payload key carries
    derived,    // worked out by a rule from the settings and the frame
};

struct UniformSlotRow {
    UniformSource source;
    // A payload key's text; a member's path; a rule's name. A derived rule
    // also names, after a colon and separated by spaces, the payload keys
    // it reads that reach the block through it alone.
    std::string_view from;
    void (*fill)(SimulationUniforms& block, const UniformFillInputs& inputs);
};

// Every row, in the order of the block.
std::span<const UniformSlotRow> uniformSlotRows();

// Payload keys the block has no slot for: what the CPU draws or applies
// (texts, lists, the desktop window's own layers) and the tint, which each
// draw gets beside the block.
std::span<const std::string_view> cpuOnlyPayloadKeys();

} // namespace halcyonite
