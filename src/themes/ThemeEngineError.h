#pragma once
// Why a theme engine could not be made: a domain error (the domain
// "Halcyonite", a negative code and the description shown or logged as it
// stands) from the table below.

#include <string_view>

#include "platform/gpu/DomainError.h"

namespace halcyonite {

// One row of the engines' error table: its code and text.
struct ThemeEngineErrorText {
    int code;
    const char* description;
};

// The engines' errors. A missing-function row is thrown when any function an
// engine names is not in the library; a fallback row when the device cannot
// make the engine's 1 x 1 fallback texture.
namespace themeEngineErrors {
inline constexpr ThemeEngineErrorText contourShaders{-2, "Missing contour render shaders"};
inline constexpr ThemeEngineErrorText smokeShaders{-21, "Missing smoke render shaders"};
inline constexpr ThemeEngineErrorText magneticShaders{-31, "Missing magnetic render shaders"};
inline constexpr ThemeEngineErrorText glyphShaders{-41, "Missing glyph render shaders"};
inline constexpr ThemeEngineErrorText glyphFallback{-42, "Unable to allocate glyph fallback texture"};
inline constexpr ThemeEngineErrorText asciiShaders{-51, "Missing ascii render shaders"};
inline constexpr ThemeEngineErrorText asciiFallback{-52, "Unable to allocate ascii fallback texture"};
inline constexpr ThemeEngineErrorText pulseShaders{-71, "Missing pulse render shaders"};
// Followed by the name of the compute function that is missing.
inline constexpr ThemeEngineErrorText weatherComputeShader{-81, "Missing weather compute shader: "};
inline constexpr ThemeEngineErrorText weatherShaders{-82, "Missing weather render shaders"};
inline constexpr ThemeEngineErrorText weatherRainShaders{-83, "Missing weather rain render shaders"};
inline constexpr ThemeEngineErrorText weatherSnowShaders{-84, "Missing weather snow render shaders"};
inline constexpr ThemeEngineErrorText netShaders{-91, "Missing net render shaders"};
inline constexpr ThemeEngineErrorText neonShaders{-95, "Missing neon render shaders"};
inline constexpr ThemeEngineErrorText neonFallback{-96, "Unable to allocate neon fallback texture"};
inline constexpr ThemeEngineErrorText liquidGlassShaders{-101, "Missing liquid glass render shaders"};
inline constexpr ThemeEngineErrorText liquidGlassFallback{-102, "Unable to allocate liquid glass fallback texture"};
} // namespace themeEngineErrors

class ThemeEngineError : public gpu::DomainError {
public:
    using DomainError::DomainError;

    // The row's code and text; a missing function or a texture the GPU
    // refused, by the row.
    static ThemeEngineError missingShaders(const ThemeEngineErrorText& row);
    static ThemeEngineError fallbackTexture(const ThemeEngineErrorText& row);
    // The row's text followed by `name` (the weather compute functions).
    static ThemeEngineError missingFunction(const ThemeEngineErrorText& row, std::string_view name);
};

} // namespace halcyonite
