/*
 * Gives each theme option a scoped enumeration and, right behind it, an EnumTraits specialisation
 * whose constexpr table pairs the enumerators with their text names. The parameter records hold
 * the enumerators, and the tables are where generic code can find the matching text. A
 * specialisation must be visible before anything uses the traits of its type, which is why each
 * one follows its enumeration directly. Everything here is compile-time data, with no state and no
 * order of calls.
 */
#pragma once
// The option enumerations the theme parameter records hold. Each raw value is
// the case name and is stored in the runtime payload and in saved scenes.
// Enumerations that share case names (fill/fit/original, circle/hexagon/…)
// stay separate types on purpose: a video scale mode is not an image sizing.

#include "settings/EnumTable.h"

namespace halcyonite {

// A fresh VideoBackgroundParameters starts with balanced. AsciiCharsetPreset has a balanced as
// well, but it is 1 here and 0 there, so the number means nothing without its type.
enum class VideoQualityPreset { performance, balanced, high, ultra };
template <>
struct EnumTraits<VideoQualityPreset> {
    // The array deduces its length from the rows, so an enumerator added without a row still
    // compiles here and is left without a name. Add the two together.
    static constexpr std::array cases{
        EnumCase{VideoQualityPreset::performance, "performance"},
        EnumCase{VideoQualityPreset::balanced, "balanced"},
        EnumCase{VideoQualityPreset::high, "high"},
        EnumCase{VideoQualityPreset::ultra, "ultra"},
    };
};

// There is no original here, unlike in the two image sizings, so that name matches no row of this
// table.
enum class VideoScaleMode { fill, fit };
template <>
struct EnumTraits<VideoScaleMode> {
    static constexpr std::array cases{
        EnumCase{VideoScaleMode::fill, "fill"},
        EnumCase{VideoScaleMode::fit, "fit"},
    };
};

// sfSymbol draws the symbol named by LiquidGlassParameters::lensSymbol.
enum class LiquidGlassLensShape { circle, roundedSquare, hexagon, diamond, sfSymbol };
template <>
struct EnumTraits<LiquidGlassLensShape> {
    static constexpr std::array cases{
        EnumCase{LiquidGlassLensShape::circle, "circle"},
        EnumCase{LiquidGlassLensShape::roundedSquare, "roundedSquare"},
        EnumCase{LiquidGlassLensShape::hexagon, "hexagon"},
        EnumCase{LiquidGlassLensShape::diamond, "diamond"},
        EnumCase{LiquidGlassLensShape::sfSymbol, "sfSymbol"},
    };
};

enum class LiquidGlassClearTintMode { clear, tinted };
template <>
struct EnumTraits<LiquidGlassClearTintMode> {
    static constexpr std::array cases{
        EnumCase{LiquidGlassClearTintMode::clear, "clear"},
        EnumCase{LiquidGlassClearTintMode::tinted, "tinted"},
    };
};

// The name fit belongs to this table and to VideoScaleMode; AsciiImageSizingMode calls its case
// scaleToFit, so text taken from one type may find no row in another.
enum class LiquidGlassImageSizing { fill, fit, original };
template <>
struct EnumTraits<LiquidGlassImageSizing> {
    static constexpr std::array cases{
        EnumCase{LiquidGlassImageSizing::fill, "fill"},
        EnumCase{LiquidGlassImageSizing::fit, "fit"},
        EnumCase{LiquidGlassImageSizing::original, "original"},
    };
};

enum class NetHoleShape { square, hexagon, triangle, spider };
template <>
struct EnumTraits<NetHoleShape> {
    static constexpr std::array cases{
        EnumCase{NetHoleShape::square, "square"},
        EnumCase{NetHoleShape::hexagon, "hexagon"},
        EnumCase{NetHoleShape::triangle, "triangle"},
        EnumCase{NetHoleShape::spider, "spider"},
    };
};

// The first case is scaleToFit, not fill as in the other two sizings, so a value-initialised
// variable of this type differs from theirs.
enum class AsciiImageSizingMode { scaleToFit, fill, original };
template <>
struct EnumTraits<AsciiImageSizingMode> {
    static constexpr std::array cases{
        EnumCase{AsciiImageSizingMode::scaleToFit, "scaleToFit"},
        EnumCase{AsciiImageSizingMode::fill, "fill"},
        EnumCase{AsciiImageSizingMode::original, "original"},
    };
};

// A new preset needs a case in asciiPresetCharset too: its switch hands back the balanced set for
// a value it does not list.
enum class AsciiCharsetPreset { balanced, detailed, blocks };
template <>
struct EnumTraits<AsciiCharsetPreset> {
    static constexpr std::array cases{
        EnumCase{AsciiCharsetPreset::balanced, "balanced"},
        EnumCase{AsciiCharsetPreset::detailed, "detailed"},
        EnumCase{AsciiCharsetPreset::blocks, "blocks"},
    };
};

// With custom, activeAsciiCharset takes the record's own text and does not look at the preset;
// with optimized it is the other way round.
enum class AsciiCharsetMode { optimized, custom };
template <>
struct EnumTraits<AsciiCharsetMode> {
    static constexpr std::array cases{
        EnumCase{AsciiCharsetMode::optimized, "optimized"},
        EnumCase{AsciiCharsetMode::custom, "custom"},
    };
};

enum class AsciiContentMode { random, image };
template <>
struct EnumTraits<AsciiContentMode> {
    static constexpr std::array cases{
        EnumCase{AsciiContentMode::random, "random"},
        EnumCase{AsciiContentMode::image, "image"},
    };
};

enum class MagneticMode { classic, realWorld };
template <>
struct EnumTraits<MagneticMode> {
    // Renaming an enumerator leaves stored data readable as long as the text stays. Changing the
    // text leaves values saved under the old name without a row.
    static constexpr std::array cases{
        EnumCase{MagneticMode::classic, "classic"},
        EnumCase{MagneticMode::realWorld, "realWorld"},
    };
};

enum class NeonWireStyle { single, dual, lattice };
template <>
struct EnumTraits<NeonWireStyle> {
    static constexpr std::array cases{
        EnumCase{NeonWireStyle::single, "single"},
        EnumCase{NeonWireStyle::dual, "dual"},
        EnumCase{NeonWireStyle::lattice, "lattice"},
    };
};

// The order differs from LiquidGlassLensShape, so never cast between the two: hexagon is 2 there,
// and 2 is triangle here.
enum class GlyphShapePreset { circle, roundedSquare, triangle, diamond, hexagon, star };
template <>
struct EnumTraits<GlyphShapePreset> {
    static constexpr std::array cases{
        EnumCase{GlyphShapePreset::circle, "circle"},     EnumCase{GlyphShapePreset::roundedSquare, "roundedSquare"},
        EnumCase{GlyphShapePreset::triangle, "triangle"}, EnumCase{GlyphShapePreset::diamond, "diamond"},
        EnumCase{GlyphShapePreset::hexagon, "hexagon"},   EnumCase{GlyphShapePreset::star, "star"},
    };
};

// The case sfSymbol is 1 here and 4 in LiquidGlassLensShape, though both tables spell it alike.
enum class GlyphItemSource { emoji, sfSymbol, shape, letter };
template <>
struct EnumTraits<GlyphItemSource> {
    static constexpr std::array cases{
        EnumCase{GlyphItemSource::emoji, "emoji"},
        EnumCase{GlyphItemSource::sfSymbol, "sfSymbol"},
        EnumCase{GlyphItemSource::shape, "shape"},
        EnumCase{GlyphItemSource::letter, "letter"},
    };
};

// custom goes with the two typed curve expressions of MathParameters.
enum class MathFunctionPreset { sineCosine, hypotrochoid, supernova, rose, lissajous, custom };
template <>
struct EnumTraits<MathFunctionPreset> {
    // The name custom says nothing about the curve itself, so the typed expressions have to be
    // stored beside it.
    static constexpr std::array cases{
        EnumCase{MathFunctionPreset::sineCosine, "sineCosine"},
        EnumCase{MathFunctionPreset::hypotrochoid, "hypotrochoid"},
        EnumCase{MathFunctionPreset::supernova, "supernova"},
        EnumCase{MathFunctionPreset::rose, "rose"},
        EnumCase{MathFunctionPreset::lissajous, "lissajous"},
        EnumCase{MathFunctionPreset::custom, "custom"},
    };
};

} // namespace halcyonite
