/*
 * Holds the table that says how the fields of the uniform block get their values, one small fill
 * function a row. Rows that copy a setting are built from member pointers given as template
 * arguments, so each becomes its own function with the path fixed at compile time; rows that need
 * a rule carry a captureless lambda. UniformFill reads the table once through uniformSlotRows(),
 * keeps the function pointers, and runs the copying rows when the snapshot changes and the derived
 * rows each frame. A second list names the settings keys that no row carries, because their work
 * is done on the CPU. Nothing here keeps state between calls, apart from one constant default
 * helix.
 */
#include "engine/UniformSlotTable.h"

#include "engine/FrameContext.h"
#include "render/DisplayContext.h"
#include "settings/SettingsSnapshot.h"

#include <array>
#include <type_traits>

namespace halcyonite {

namespace {

using U = SimulationUniforms;
using S = SettingsSnapshot;
using In = UniformFillInputs;

// Switches and the two-case choices below travel as 1 or 0: their case index.
static_assert(caseCount<MagneticMode>() == 2 && caseIndex(MagneticMode::realWorld) == 1);
// The asciiMode row writes this case index into asciiModeImage, so that slot works as a yes or no
// only while image is case 1 of two. Adding a mode or changing the order stops the build here
// instead of changing what the slot means.
static_assert(caseCount<AsciiContentMode>() == 2 && caseIndex(AsciiContentMode::image) == 1);
// The same holds for liquidGlassClearTintMode: 1 has to go on meaning tinted, and a third case
// would need a slot that is no longer read as a switch.
static_assert(caseCount<LiquidGlassClearTintMode>() == 2 && caseIndex(LiquidGlassClearTintMode::tinted) == 1);

// Writes one setting into one field of the block, choosing the conversion from the two types at
// compile time. Only the chosen branch is instantiated for a given pair, so a plain float needs no
// red member and a colour needs no cast. A pair that fits no branch, such as a colour sent to a
// float slot, fails to compile.
template <typename Slot, typename Value>
void put(Slot& slot, const Value& value)
{
    // The slot's type is tested before the value's, because colours are recognised by where they
    // go. A three-part colour still fills four lanes, the last one always zero: red 0.2, green
    // 0.4, blue 0.6 becomes 0.2, 0.4, 0.6, 0. Any alpha the setting carries is dropped here and
    // kept only by the four-part slot. Enumerations go through caseIndex, and a switch becomes 1
    // of the slot's own type, so the same setting can feed an integer or a float slot.
    if constexpr (std::is_same_v<Slot, UniformFloat3>)
        slot = {value.red, value.green, value.blue, 0.0f};
    else if constexpr (std::is_same_v<Slot, UniformFloat4>)
        slot = {value.red, value.green, value.blue, value.alpha};
    else if constexpr (std::is_enum_v<Value>)
        slot = static_cast<std::uint32_t>(caseIndex(value));
    else if constexpr (std::is_same_v<Value, bool>)
        slot = value ? Slot(1) : Slot(0);
    else
        slot = static_cast<Slot>(value);
}

// Copies the setting found by following Path, member by member, from the snapshot into the whole
// field Slot. It reads nothing but in.settings, which is what allows its rows to run once per
// snapshot.
template <auto Slot, auto... Path>
void copyPath(U& b, const In& in)
{
    // The fold applies the member pointers from left to right. For weatherRainRate the path is
    // weather, rain, rate, so the expression becomes in.settings.weather.rain.rate; a setting at
    // the top of the snapshot, such as masterIntensity, has a path of one step.
    put(b.*Slot, (in.settings.*....*Path));
}

// As copyPath, but writes a single component of a vector field. It serves settings that store x
// and y as separate numbers while the block keeps them as one pair.
template <auto Slot, auto Lane, auto... Path>
void copyLane(U& b, const In& in)
{
    // Only the named lane is touched, so the row for x and the row for y can run in either order
    // without undoing each other.
    put((b.*Slot).*Lane, (in.settings.*....*Path));
}

// The first helix instance stands for all of them until the helix draw
// writes each instance in turn; without one, the default helix.
const HelixInstance& firstHelix(const S& s)
{
    // Static because the function returns a reference: a local default would be gone before the
    // caller read it.
    static const HelixInstance defaultInstance;
    // The check has to come first, since front() on an empty container is undefined. The reference
    // otherwise points into the snapshot, and the callers copy from it at once rather than keeping
    // it.
    return s.helix.instances.empty() ? defaultInstance : s.helix.instances.front();
}

// Copies one member of the first helix. The member pointer belongs to HelixInstance, which a path
// from the snapshot cannot reach, because the step through the list of instances is a run-time
// choice.
template <auto Slot, auto Member>
void copyStrand(U& b, const In& in)
{
    // With three helixes in the settings the field gets the first one's value; with none it gets
    // the value a default HelixInstance is built with.
    put(b.*Slot, firstHelix(in.settings).*Member);
}

// Makes the row for a setting copied under its own key. The compiler checks that the types
// convert, but not that slot, path and text belong together: two float settings swapped by mistake
// still compile, so all three have to be kept in step by hand.
template <auto Slot, auto... Path>
constexpr UniformSlotRow key(std::string_view text)
{
    // Each set of template arguments yields a separate function whose address is a constant, which
    // lets the whole table be built at compile time. The text takes no part in the copying.
    return {UniformSource::payloadKey, text, &copyPath<Slot, Path...>};
}

// Makes the row for a key that fills one lane of a pair. Two such rows share a field but no bytes,
// so the rule that no byte is filled twice still holds; the pair is complete only when both rows
// are in the table.
template <auto Slot, auto Lane, auto... Path>
constexpr UniformSlotRow keyLane(std::string_view text)
{
    return {UniformSource::payloadKey, text, &copyLane<Slot, Lane, Path...>};
}

// Makes the row for a helix key. These count as plain setting rows, since the first instance is
// part of the snapshot and cannot change without a new one.
template <auto Slot, auto Member>
constexpr UniformSlotRow strand(std::string_view text)
{
    return {UniformSource::payloadKey, text, &copyStrand<Slot, Member>};
}

template <auto Slot, auto... Path>
constexpr UniformSlotRow member(std::string_view path)
{
    return {UniformSource::member, path, &copyPath<Slot, Path...>};
}

// Makes a row that runs on every call to fill(). Taking a plain function pointer means that a
// lambda given here cannot capture, so whatever the rule needs has to arrive through In. Where the
// text lists settings keys after a colon, they are the keys that the rule takes into account,
// either in its own lambda or earlier in UniformFill.
constexpr UniformSlotRow derived(std::string_view rule, void (*fill)(U&, const In&))
{
    // The derived mark is what sends the row to UniformFill's per-frame list; any other source
    // puts it among the rows that run once per snapshot. A rule that reads the frame, the display
    // or the images under another mark would keep its first result until the settings changed.
    return {UniformSource::derived, rule, fill};
}

// True while the given theme is the snapshot's current one. The picture rows use it to keep the
// sizes of a picture that is not on show out of the block.
bool drawn(const In& in, Theme theme)
{
    return in.settings.theme == theme;
}

using W = WeatherParameters;
using Rain = WeatherRainParameters;
using Snow = WeatherSnowParameters;
using Fog = WeatherFogParameters;
using Sun = WeatherSunParameters;
using Bolt = WeatherLightningParameters;
using Glass = LiquidGlassParameters;
using Space = SpaceParameters;

// The table itself. To add a field, give it exactly one row, and mark that row as derived unless
// it reads the settings alone. A field without a row stays at zero, because the kept block starts
// from a zeroed template. A derived row must write all its fields on every path: the block is not
// cleared between frames, so a skipped write would leave the last frame's value, or that of
// another display, in place.
constexpr UniformSlotRow rows[] = {
    // Frame, cursor and common controls
    derived("grid", [](U& b, const In& in) {
        // The grid belongs to the display, so it has to be written again even when the snapshot is
        // the same, as the next call may be for a display with another grid.
        b.gridSize = {in.display.gridSize.columns, in.display.gridSize.rows};
    }),
    derived("frame step", [](U& b, const In& in) { b.dt = in.frame.dt; }),
    derived("theme time", [](U& b, const In& in) { b.time = in.time; }),
    derived("cursor: pulseCenterInAutopilot", [](U& b, const In& in) {
        // The choice between pointer, centre and autopilot was already made in
        // UniformFill::cursorInputs, and this row only carries the result. With the pulse theme,
        // autopilot on and its centring option set, a 1920 by 1080 display gets 960, 540 here.
        b.cursorPosition = in.cursor.position;
        // Comes from the same CursorInputs as the position, so the three cursor fields describe
        // one source. Taking the velocity straight from the frame would mix the real pointer's
        // motion with an autopilot position.
        b.cursorVelocity = in.cursor.velocity;
        b.cursorAcceleration = in.cursor.acceleration;
    }),
    key<&U::masterIntensity, &S::masterIntensity>("masterIntensity"),
    key<&U::lineBrightness, &S::lineBrightness>("lineBrightness"),
    derived("cursor force: liquidGlassAutopilotAssist contourCursorForce", [](U& b, const In& in) { b.cursorForce = in.cursorForce; }),
    // Window input does not reach the field on this desktop.
    derived("no window input", [](U& b, const In&) {
        // These four fields are zero whatever the snapshot holds. Derived rows run after the
        // setting rows, so a copying row added for one of them would have its value overwritten
        // here; this row has to give the field up first.
        b.windowForce = 0.0f;
        b.windowInfluenceEnabled = 0;
        b.magneticWindowCoupling = 0.0f;
        b.pulseWindowResponse = 0.0f;
    }),
    derived("line values: contourDamping contourLineDensity contourLineWidth", [](U& b, const In& in) {
        // The three values come from the current theme's own rule, called once in
        // UniformFill::fill. Fields such as pulseDamping and netDamping are separate and are
        // copied for every theme, so changing them does not change this one unless the theme's
        // rule reads them.
        b.damping = in.line.damping;
        b.lineDensity = in.line.lineDensity;
        b.lineWidth = in.line.lineWidth;
    }),
    derived("display size", [](U& b, const In& in) {
        // The casts are needed because a braced list accepts no narrowing to float. The size is
        // taken from the same rectangle that cursorInputs uses, so a centred cursor is exactly
        // half of this field.
        b.displaySize = {static_cast<float>(in.display.frameGlobal.width()),
                         static_cast<float>(in.display.frameGlobal.height())};
    }),
    key<&U::autoPilotEnabled, &S::autoPilotEnabled>("autoPilotEnabled"),
    key<&U::autoPilotSpeed, &S::autoPilotSpeed>("autoPilotSpeed"),

    // Smoke
    key<&U::smokeDensity, &S::smoke, &SmokeParameters::density>("smokeDensity"),
    key<&U::smokeCoverage, &S::smoke, &SmokeParameters::coverage>("smokeCoverage"),
    key<&U::smokeCloudDominance, &S::smoke, &SmokeParameters::cloudDominance>("smokeCloudDominance"),
    key<&U::smokeSoftness, &S::smoke, &SmokeParameters::softness>("smokeSoftness"),
    key<&U::smokeTurbulence, &S::smoke, &SmokeParameters::turbulence>("smokeTurbulence"),
    key<&U::smokeGlow, &S::smoke, &SmokeParameters::glow>("smokeGlow"),
    key<&U::smokeParticleCoverage, &S::smoke, &SmokeParameters::particleCoverage>("smokeParticleCoverage"),
    key<&U::smokeParticleVisibility, &S::smoke, &SmokeParameters::particleVisibility>("smokeParticleVisibility"),

    // Magnetic
    key<&U::magneticFilingDensity, &S::magnetic, &MagneticParameters::filingDensity>("magneticFilingDensity"),
    key<&U::magneticFilingLength, &S::magnetic, &MagneticParameters::filingLength>("magneticFilingLength"),
    key<&U::magneticFilingThickness, &S::magnetic, &MagneticParameters::filingThickness>("magneticFilingThickness"),
    key<&U::magneticCursorMagnetism, &S::magnetic, &MagneticParameters::cursorMagnetism>("magneticCursorMagnetism"),
    key<&U::magneticFilamentSharpness, &S::magnetic, &MagneticParameters::filamentSharpness>("magneticFilamentSharpness"),
    key<&U::magneticLightIntensity, &S::magnetic, &MagneticParameters::lightIntensity>("magneticLightIntensity"),
    key<&U::magneticLightRadius, &S::magnetic, &MagneticParameters::lightRadius>("magneticLightRadius"),
    key<&U::magneticFilamentColor, &S::magnetic, &MagneticParameters::filamentColor>("magneticFilamentColor"),
    key<&U::magneticHoverGlowEnabled, &S::magnetic, &MagneticParameters::hoverGlowEnabled>("magneticHoverGlowEnabled"),
    key<&U::magneticMode, &S::magnetic, &MagneticParameters::mode>("magneticMode"),

    // Glyph swarm
    key<&U::glyphDensity, &S::glyph, &GlyphParameters::density>("glyphDensity"),
    key<&U::glyphBaseSize, &S::glyph, &GlyphParameters::baseSize>("glyphBaseSize"),
    key<&U::glyphSizeRandomness, &S::glyph, &GlyphParameters::sizeRandomness>("glyphSizeRandomness"),
    key<&U::glyphHoverScale, &S::glyph, &GlyphParameters::hoverScale>("glyphHoverScale"),
    key<&U::glyphNeighborRadius, &S::glyph, &GlyphParameters::neighborRadius>("glyphNeighborRadius"),
    key<&U::glyphNeighborInfluence, &S::glyph, &GlyphParameters::neighborInfluence>("glyphNeighborInfluence"),
    key<&U::glyphMotionInfluence, &S::glyph, &GlyphParameters::motionInfluence>("glyphMotionInfluence"),
    key<&U::glyphLookAtStrength, &S::glyph, &GlyphParameters::lookAtStrength>("glyphLookAtStrength"),
    key<&U::glyphScaleEnabled, &S::glyph, &GlyphParameters::scaleEnabled>("glyphScaleEnabled"),
    key<&U::glyphHoverGlowEnabled, &S::glyph, &GlyphParameters::hoverGlowEnabled>("glyphHoverGlowEnabled"),
    key<&U::glyphNeighborEnabled, &S::glyph, &GlyphParameters::neighborEnabled>("glyphNeighborEnabled"),
    key<&U::glyphLookAtEnabled, &S::glyph, &GlyphParameters::lookAtEnabled>("glyphLookAtEnabled"),
    key<&U::glyphSourceMode, &S::glyphItemSource>("glyphItemSource"),
    key<&U::glyphEmojiUseTint, &S::glyph, &GlyphParameters::emojiUseTint>("glyphEmojiUseTint"),

    // ASCII
    key<&U::asciiDensity, &S::ascii, &AsciiParameters::density>("asciiDensity"),
    key<&U::asciiBaseSize, &S::ascii, &AsciiParameters::baseSize>("asciiBaseSize"),
    key<&U::asciiSizeRandomness, &S::ascii, &AsciiParameters::sizeRandomness>("asciiSizeRandomness"),
    key<&U::asciiHoverScale, &S::ascii, &AsciiParameters::hoverScale>("asciiHoverScale"),
    key<&U::asciiHoverGlowEnabled, &S::ascii, &AsciiParameters::hoverGlowEnabled>("asciiHoverGlowEnabled"),
    key<&U::asciiHoverShuffleSpeed, &S::ascii, &AsciiParameters::hoverShuffleSpeed>("asciiHoverShuffleSpeed"),
    key<&U::asciiHoverShuffleRadius, &S::ascii, &AsciiParameters::hoverShuffleRadius>("asciiHoverShuffleRadius"),
    key<&U::asciiImageHoverShuffleEnabled, &S::ascii, &AsciiParameters::imageHoverShuffleEnabled>("asciiImageHoverShuffleEnabled"),
    key<&U::asciiMotionInfluence, &S::ascii, &AsciiParameters::motionInfluence>("asciiMotionInfluence"),
    key<&U::asciiFocusRadius, &S::ascii, &AsciiParameters::focusRadius>("asciiFocusRadius"),
    key<&U::asciiPulseAmount, &S::ascii, &AsciiParameters::pulseAmount>("asciiPulseAmount"),
    key<&U::asciiOpacity, &S::ascii, &AsciiParameters::opacity>("asciiOpacity"),
    derived("ASCII atlas: asciiCharsetMode asciiCharsetPreset asciiCharset", [](U& b, const In& in) {
        // The shape was computed by asciiAtlasShape: 20 glyphs give 8 columns and (20 + 7) / 8 = 3
        // rows, the last one partly empty. While another theme is drawn all three values are 1, so
        // a division by the columns or rows never meets a zero.
        b.asciiGlyphCount = in.asciiAtlas.glyphCount;
        b.asciiAtlasColumns = in.asciiAtlas.columns;
        b.asciiAtlasRows = in.asciiAtlas.rows;
    }),
    key<&U::asciiModeImage, &S::ascii, &AsciiParameters::mode>("asciiMode"),
    derived("ASCII picture chosen: asciiImagePath", [](U& b, const In& in) {
        // Says that a path is set, not that a picture was loaded from it; the size in the next row
        // comes from the image metrics instead. Unlike that row, this one does not depend on the
        // theme, so it can be 1 while the size is still empty.
        b.asciiHasImage = in.settings.ascii.imagePath.isEmpty() ? 0u : 1u;
    }),
    // The picture's sizing, size and levels reach the block only while
    // the ASCII theme is drawn.
    derived("ASCII picture: asciiImageSizing", [](U& b, const In& in) {
        // Taken once so that sizing, size and levels switch together: a frame never carries the
        // size of a picture with the sizing mode of a theme that is not drawn.
        const bool shown = drawn(in, Theme::ascii);
        b.asciiImageSizingMode = shown ? static_cast<std::uint32_t>(caseIndex(in.settings.ascii.imageSizing)) : 0u;
        // The size comes from the metrics handed to fill(), not from the snapshot, which is why
        // the row is derived. A picture that finishes loading under unchanged settings would
        // otherwise never reach the block.
        b.asciiImageSize = shown ? in.images.asciiImageSize : UniformFloat2{};
        // When the theme is not drawn the levels are 0, 1, 1 and not all zero, so this fallback
        // differs from the value a cleared block would hold.
        b.asciiImageLevels = shown ? in.images.asciiImageLevels : UniformFloat3{0.0f, 1.0f, 1.0f, 0.0f};
        // The levels are assigned whole from the metrics, fourth lane included. Clearing it
        // afterwards gives the lane the same zero that put() writes for colours, whatever the
        // caller left there, so this line has to follow the assignment.
        b.asciiImageLevels.zeroLane = 0.0f;
    }),
    key<&U::asciiImageAutoLevels, &S::ascii, &AsciiParameters::imageAutoLevels>("asciiImageAutoLevels"),
    key<&U::asciiImageBlackPoint, &S::ascii, &AsciiParameters::imageBlackPoint>("asciiImageBlackPoint"),
    key<&U::asciiImageWhitePoint, &S::ascii, &AsciiParameters::imageWhitePoint>("asciiImageWhitePoint"),
    key<&U::asciiImageGamma, &S::ascii, &AsciiParameters::imageGamma>("asciiImageGamma"),

    // Liquid glass
    key<&U::liquidGlassRefraction, &S::liquidGlass, &Glass::refraction>("liquidGlassRefraction"),
    key<&U::liquidGlassEdgeLensing, &S::liquidGlass, &Glass::edgeLensing>("liquidGlassEdgeLensing"),
    key<&U::liquidGlassFresnel, &S::liquidGlass, &Glass::fresnel>("liquidGlassFresnel"),
    key<&U::liquidGlassSpecular, &S::liquidGlass, &Glass::specular>("liquidGlassSpecular"),
    key<&U::liquidGlassChromaticAberration, &S::liquidGlass, &Glass::chromaticAberration>("liquidGlassChromaticAberration"),
    key<&U::liquidGlassSurfaceScale, &S::liquidGlass, &Glass::surfaceScale>("liquidGlassSurfaceScale"),
    key<&U::liquidGlassSurfaceSpeed, &S::liquidGlass, &Glass::surfaceSpeed>("liquidGlassSurfaceSpeed"),
    key<&U::liquidGlassRippleAmplitude, &S::liquidGlass, &Glass::rippleAmplitude>("liquidGlassRippleAmplitude"),
    key<&U::liquidGlassRippleFrequency, &S::liquidGlass, &Glass::rippleFrequency>("liquidGlassRippleFrequency"),
    key<&U::liquidGlassRippleDecay, &S::liquidGlass, &Glass::rippleDecay>("liquidGlassRippleDecay"),
    key<&U::liquidGlassCursorRadius, &S::liquidGlass, &Glass::cursorRadius>("liquidGlassCursorRadius"),
    key<&U::liquidGlassCursorResponse, &S::liquidGlass, &Glass::cursorResponse>("liquidGlassCursorResponse"),
    key<&U::liquidGlassBlur, &S::liquidGlass, &Glass::blur>("liquidGlassBlur"),
    key<&U::liquidGlassContrastBoost, &S::liquidGlass, &Glass::contrastBoost>("liquidGlassContrastBoost"),
    key<&U::liquidGlassTintOpacity, &S::liquidGlass, &Glass::tintOpacity>("liquidGlassTintOpacity"),
    key<&U::liquidGlassBrightness, &S::liquidGlass, &Glass::brightness>("liquidGlassBrightness"),
    key<&U::liquidGlassSaturation, &S::liquidGlass, &Glass::saturation>("liquidGlassSaturation"),
    // The picture's sizing and size reach the block only while the liquid
    // glass theme is drawn.
    derived("glass picture: liquidGlassImageSizing", [](U& b, const In& in) {
        // The same gate as for the ASCII picture, tied to the other theme. At most one of the two
        // pictures has its size in the block at a time, since a snapshot has one theme.
        const bool shown = drawn(in, Theme::liquidGlass);
        // The cast gives both arms of the choice the slot's unsigned type. The setting itself is
        // not touched, so the chosen sizing returns as soon as the theme is drawn again.
        b.liquidGlassImageSizingMode =
            shown ? static_cast<std::uint32_t>(caseIndex(in.settings.liquidGlass.imageSizing)) : 0u;
        // Read from the metrics on each frame, so a picture replaced by one of another size shows
        // its new size on the next fill without a new snapshot.
        b.liquidGlassImageSize = shown ? in.images.liquidGlassImageSize : UniformFloat2{};
    }),
    key<&U::liquidGlassClearTintMode, &S::liquidGlass, &Glass::clearTintMode>("liquidGlassClearTintMode"),
    derived("glass picture chosen: liquidGlassImagePath", [](U& b, const In& in) {
        // Again a test of the path alone, made for every theme. Code that needs the picture's
        // proportions has to look at the size as well, which is empty unless liquid glass is
        // drawn.
        b.liquidGlassHasImage = in.settings.liquidGlass.imagePath.isEmpty() ? 0u : 1u;
    }),
    key<&U::liquidGlassLensEnabled, &S::liquidGlass, &Glass::lensEnabled>("liquidGlassLensEnabled"),
    key<&U::liquidGlassLensShape, &S::liquidGlass, &Glass::lensShape>("liquidGlassLensShape"),
    key<&U::liquidGlassLensShowBorder, &S::liquidGlass, &Glass::lensShowBorder>("liquidGlassLensShowBorder"),
    key<&U::liquidGlassLensSize, &S::liquidGlass, &Glass::lensSize>("liquidGlassLensSize"),
    key<&U::liquidGlassLensCornerRadius, &S::liquidGlass, &Glass::lensCornerRadius>("liquidGlassLensCornerRadius"),
    key<&U::liquidGlassLensEdgeSoftness, &S::liquidGlass, &Glass::lensEdgeSoftness>("liquidGlassLensEdgeSoftness"),
    key<&U::liquidGlassLensCutIntensity, &S::liquidGlass, &Glass::lensCutIntensity>("liquidGlassLensCutIntensity"),
    key<&U::liquidGlassLensMagnification, &S::liquidGlass, &Glass::lensMagnification>("liquidGlassLensMagnification"),
    key<&U::liquidGlassLensRefractionBoost, &S::liquidGlass, &Glass::lensRefractionBoost>("liquidGlassLensRefractionBoost"),
    key<&U::liquidGlassLensBorderWidth, &S::liquidGlass, &Glass::lensBorderWidth>("liquidGlassLensBorderWidth"),

    // Pulse
    key<&U::pulseDensity, &S::pulse, &PulseParameters::density>("pulseDensity"),
    key<&U::pulseThickness, &S::pulse, &PulseParameters::thickness>("pulseThickness"),
    key<&U::pulsePropagationSpeed, &S::pulse, &PulseParameters::propagationSpeed>("pulsePropagationSpeed"),
    key<&U::pulseDamping, &S::pulse, &PulseParameters::damping>("pulseDamping"),
    key<&U::pulseGlow, &S::pulse, &PulseParameters::glow>("pulseGlow"),
    key<&U::pulseTurbulence, &S::pulse, &PulseParameters::turbulence>("pulseTurbulence"),
    key<&U::pulseFill, &S::pulse, &PulseParameters::fill>("pulseFill"),
    key<&U::pulseCursorResponse, &S::pulse, &PulseParameters::cursorResponse>("pulseCursorResponse"),

    // Net
    key<&U::netDensity, &S::net, &NetParameters::density>("netDensity"),
    key<&U::netLineThickness, &S::net, &NetParameters::lineThickness>("netLineThickness"),
    key<&U::netHoleSize, &S::net, &NetParameters::holeSize>("netHoleSize"),
    key<&U::netHoleVariation, &S::net, &NetParameters::holeVariation>("netHoleVariation"),
    key<&U::netNeighborEffect, &S::net, &NetParameters::neighborEffect>("netNeighborEffect"),
    key<&U::netCursorInfluence, &S::net, &NetParameters::cursorInfluence>("netCursorInfluence"),
    key<&U::netDamping, &S::net, &NetParameters::damping>("netDamping"),
    key<&U::netAutoWaveIntensity, &S::net, &NetParameters::autoWaveIntensity>("netAutoWaveIntensity"),
    key<&U::netAutoWaveSpeed, &S::net, &NetParameters::autoWaveSpeed>("netAutoWaveSpeed"),
    key<&U::netHoleShape, &S::net, &NetParameters::shape>("netShape"),
    key<&U::netColor, &S::net, &NetParameters::color>("netColor"),

    // Math
    key<&U::mathPreset, &S::math, &MathParameters::preset>("mathPreset"),
    key<&U::mathA, &S::math, &MathParameters::a>("mathA"),
    key<&U::mathB, &S::math, &MathParameters::b>("mathB"),
    key<&U::mathC, &S::math, &MathParameters::c>("mathC"),
    key<&U::mathD, &S::math, &MathParameters::d>("mathD"),
    key<&U::mathE, &S::math, &MathParameters::e>("mathE"),
    key<&U::mathScale, &S::math, &MathParameters::scale>("mathScale"),
    key<&U::mathThickness, &S::math, &MathParameters::thickness>("mathThickness"),
    key<&U::mathContrast, &S::math, &MathParameters::contrast>("mathContrast"),
    key<&U::mathFlowSpeed, &S::math, &MathParameters::flowSpeed>("mathFlowSpeed"),
    key<&U::mathRotation, &S::math, &MathParameters::rotation>("mathRotation"),

    // Helix
    strand<&U::helixRadius, &HelixInstance::radius>("helixRadius"),
    strand<&U::helixPitch, &HelixInstance::pitch>("helixPitch"),
    strand<&U::helixStrandThickness, &HelixInstance::strandThickness>("helixStrandThickness"),
    key<&U::helixCameraDistance, &S::helix, &HelixParameters::distanceToCamera>("helixDistanceToCamera"),
    strand<&U::helixTwistSpeed, &HelixInstance::twistSpeed>("helixTwistSpeed"),
    strand<&U::helixPhaseOffset, &HelixInstance::phaseOffset>("helixPhaseOffset"),
    strand<&U::helixDepthShading, &HelixInstance::depthShading>("helixDepthShading"),
    strand<&U::helixWobble, &HelixInstance::wobble>("helixWobble"),
    {UniformSource::payloadKey, "helixStrandColor",
     [](U& b, const In& in) {
         // The row is written out by hand because the strand colour is stored as three separate
         // numbers on the instance, not as a colour with red, green and blue members that put()
         // could take apart. It is still marked as a payload key: it reads only the snapshot, so
         // running it once per snapshot is enough.
         const HelixInstance& first = firstHelix(in.settings);
         // The fourth lane is zeroed here by hand, as put() does for other three-part colours.
         b.helixStrandColor = {first.strandColorR, first.strandColorG, first.strandColorB, 0.0f};
     }},
    strand<&U::helixRotation, &HelixInstance::rotation>("helixRotation"),

    // Tide
    key<&U::tidePrimaryPeriod, &S::tide, &TideParameters::primaryPeriod>("tidePrimaryPeriod"),
    key<&U::tideSecondaryPeriod, &S::tide, &TideParameters::secondaryPeriod>("tideSecondaryPeriod"),
    key<&U::tideWaveAmplitude, &S::tide, &TideParameters::waveAmplitude>("tideWaveAmplitude"),
    key<&U::tidePhaseOffset, &S::tide, &TideParameters::phaseOffset>("tidePhaseOffset"),
    key<&U::tideShorelineDamping, &S::tide, &TideParameters::shorelineDamping>("tideShorelineDamping"),
    key<&U::tideFoamThreshold, &S::tide, &TideParameters::foamThreshold>("tideFoamThreshold"),
    key<&U::tideRefractionStrength, &S::tide, &TideParameters::refractionStrength>("tideRefractionStrength"),
    key<&U::tideBeatSharpness, &S::tide, &TideParameters::beatSharpness>("tideBeatSharpness"),
    key<&U::tideDepthGradient, &S::tide, &TideParameters::depthGradient>("tideDepthGradient"),
    key<&U::tideLongshoreDrift, &S::tide, &TideParameters::longshoreDrift>("tideLongshoreDrift"),
    key<&U::tideMoonPull, &S::tide, &TideParameters::moonPull>("tideMoonPull"),
    key<&U::tideFoamPersistence, &S::tide, &TideParameters::foamPersistence>("tideFoamPersistence"),
    key<&U::tideBreathingSync, &S::tide, &TideParameters::breathingSync>("tideBreathingSync"),

    // Neon
    key<&U::neonFlickerEnabled, &S::neon, &NeonParameters::flickerEnabled>("neonFlickerEnabled"),
    key<&U::neonWireStyle, &S::neon, &NeonParameters::wireStyle>("neonWireStyle"),
    key<&U::neonFlickerAmount, &S::neon, &NeonParameters::flickerAmount>("neonFlickerAmount"),
    key<&U::neonGlowIntensity, &S::neon, &NeonParameters::glowIntensity>("neonGlowIntensity"),
    key<&U::neonTubeThickness, &S::neon, &NeonParameters::tubeThickness>("neonTubeThickness"),
    key<&U::neonWireThickness, &S::neon, &NeonParameters::wireThickness>("neonWireThickness"),
    key<&U::neonPulseSpeed, &S::neon, &NeonParameters::pulseSpeed>("neonPulseSpeed"),
    key<&U::neonJitterAmount, &S::neon, &NeonParameters::jitterAmount>("neonJitterAmount"),
    key<&U::neonScanlineAmount, &S::neon, &NeonParameters::scanlineAmount>("neonScanlineAmount"),
    key<&U::neonWireColorMix, &S::neon, &NeonParameters::wireColorMix>("neonWireColorMix"),

    // Weather
    key<&U::weatherRainEnabled, &S::weather, &W::rainEnabled>("rainEnabled"),
    key<&U::weatherSnowEnabled, &S::weather, &W::snowEnabled>("snowEnabled"),
    key<&U::weatherFogEnabled, &S::weather, &W::fogEnabled>("fogEnabled"),
    key<&U::weatherSunEnabled, &S::weather, &W::sunEnabled>("sunEnabled"),
    key<&U::weatherLightningEnabled, &S::weather, &W::lightningEnabled>("lightningEnabled"),
    key<&U::weatherSharedWindDirection, &S::weather, &W::sharedWindDirection>("weatherSharedWindDirection"),
    key<&U::weatherSharedWindSpeed, &S::weather, &W::sharedWindSpeed>("weatherSharedWindSpeed"),
    key<&U::weatherSharedTurbulence, &S::weather, &W::sharedTurbulence>("weatherSharedTurbulence"),
    key<&U::weatherAmbientDimness, &S::weather, &W::ambientDimness>("weatherAmbientDimness"),
    key<&U::weatherRainRate, &S::weather, &W::rain, &Rain::rate>("rainRate"),
    key<&U::weatherRainDropLength, &S::weather, &W::rain, &Rain::dropLength>("rainDropLength"),
    key<&U::weatherRainDropThickness, &S::weather, &W::rain, &Rain::dropThickness>("rainDropThickness"),
    key<&U::weatherRainFallSpeed, &S::weather, &W::rain, &Rain::fallSpeed>("rainFallSpeed"),
    key<&U::weatherRainSplashEnabled, &S::weather, &W::rain, &Rain::splashEnabled>("rainSplashEnabled"),
    key<&U::weatherRainSplash, &S::weather, &W::rain, &Rain::splash>("rainSplash"),
    key<&U::weatherRainSplashSize, &S::weather, &W::rain, &Rain::splashSize>("rainSplashSize"),
    key<&U::weatherRainSplashSpread, &S::weather, &W::rain, &Rain::splashSpread>("rainSplashSpread"),
    key<&U::weatherRainSplashVerticalSpread, &S::weather, &W::rain, &Rain::splashVerticalSpread>("rainSplashVerticalSpread"),
    key<&U::weatherRainSplashSpeed, &S::weather, &W::rain, &Rain::splashSpeed>("rainSplashSpeed"),
    key<&U::weatherRainSplashGravity, &S::weather, &W::rain, &Rain::splashGravity>("rainSplashGravity"),
    key<&U::weatherSnowRate, &S::weather, &W::snow, &Snow::rate>("snowRate"),
    key<&U::weatherSnowParticleSize, &S::weather, &W::snow, &Snow::particleSize>("snowParticleSize"),
    key<&U::weatherSnowFallSpeed, &S::weather, &W::snow, &Snow::fallSpeed>("snowFallSpeed"),
    key<&U::weatherSnowFlutter, &S::weather, &W::snow, &Snow::flutter>("snowFlutter"),
    key<&U::weatherSnowAccumulate, &S::weather, &W::snow, &Snow::accumulate>("snowAccumulate"),
    key<&U::weatherSnowMelt, &S::weather, &W::snow, &Snow::melt>("snowMelt"),
    key<&U::weatherSnowBrightness, &S::weather, &W::snow, &Snow::brightness>("snowBrightness"),
    key<&U::weatherFogSpeed, &S::weather, &W::fog, &Fog::speed>("fogSpeed"),
    key<&U::weatherFogGlow, &S::weather, &W::fog, &Fog::glow>("fogGlow"),
    key<&U::weatherFogBrightness, &S::weather, &W::fog, &Fog::brightness>("fogBrightness"),
    key<&U::weatherFogCoverage, &S::weather, &W::fog, &Fog::coverage>("fogCoverage"),
    key<&U::weatherFogParticleCoverage, &S::weather, &W::fog, &Fog::particleCoverage>("fogParticleCoverage"),
    key<&U::weatherFogParticleVisibility, &S::weather, &W::fog, &Fog::particleVisibility>("fogParticleVisibility"),
    key<&U::weatherFogColor, &S::weather, &W::fog, &Fog::color>("fogColor"),
    keyLane<&U::weatherSunPosition, &UniformFloat2::x, &S::weather, &W::sun, &Sun::positionX>("sunPositionX"),
    keyLane<&U::weatherSunPosition, &UniformFloat2::y, &S::weather, &W::sun, &Sun::positionY>("sunPositionY"),
    key<&U::weatherSunColor, &S::weather, &W::sun, &Sun::color>("sunColor"),
    key<&U::weatherSunIntensity, &S::weather, &W::sun, &Sun::intensity>("sunIntensity"),
    key<&U::weatherSunBrightness, &S::weather, &W::sun, &Sun::brightness>("sunBrightness"),
    key<&U::weatherSunRadius, &S::weather, &W::sun, &Sun::radius>("sunRadius"),
    key<&U::weatherSunSoftness, &S::weather, &W::sun, &Sun::softness>("sunSoftness"),
    key<&U::weatherSunWarmth, &S::weather, &W::sun, &Sun::warmth>("sunWarmth"),
    key<&U::weatherLightningFrequency, &S::weather, &W::lightning, &Bolt::frequency>("lightningFrequency"),
    key<&U::weatherLightningFlashIntensity, &S::weather, &W::lightning, &Bolt::flashIntensity>("lightningFlashIntensity"),
    key<&U::weatherLightningBoltLength, &S::weather, &W::lightning, &Bolt::boltLength>("lightningBoltLength"),
    key<&U::weatherLightningBranchComplexity, &S::weather, &W::lightning, &Bolt::branchComplexity>("lightningBranchComplexity"),
    key<&U::weatherLightningThickness, &S::weather, &W::lightning, &Bolt::thickness>("lightningThickness"),
    key<&U::weatherLightningDecay, &S::weather, &W::lightning, &Bolt::decay>("lightningDecay"),
    derived("particle budget", [](U& b, const In& in) {
        // The budget depends on the display's height, so it cannot be copied once per snapshot.
        // With a drop thickness of 1 on a display 1000 high, the drop reaches 1.7 and lands at 1 -
        // 1.7 / 1000 = 0.9983 of the height, inside the allowed 0.945 to 0.9985.
        b.weatherBottomCollisionY = in.particleBudget.bottomCollisionY;
        // For the same drop with snow off, 1.7 / 1000 * 0.85 + 0.052 gives about 0.0534, within
        // the limits of 0.045 and 0.12. Snow can widen the band, because the larger of the drop's
        // and the flake's reach is used.
        b.weatherBottomBandHeight = in.particleBudget.bottomBandHeight;
        // Rain that is switched off gives 0. At a rate of 1 the count is 0.13 * 640 = 83.2, cut to
        // 83, so enabled rain does not thin out to nothing at the low end. The rate itself still
        // travels in weatherRainRate.
        b.weatherRainCount = in.particleBudget.rainCount;
        // Snow has a floor as well: enabled at a rate of 0 it keeps 0.12 * 512 = 61 flakes, and
        // only the switch brings the count to 0. For themes other than weather, fill() does not
        // compute a budget, and the four fields take the defaults of UniformFillInputs.
        b.weatherSnowCount = in.particleBudget.snowCount;
    }),

    // Space
    keyLane<&U::spaceBlackHolePosition, &UniformFloat2::x, &S::space, &Space::blackHolePositionX>("spaceBlackHolePositionX"),
    keyLane<&U::spaceBlackHolePosition, &UniformFloat2::y, &S::space, &Space::blackHolePositionY>("spaceBlackHolePositionY"),
    key<&U::spaceBlackHoleRadius, &S::space, &Space::blackHoleRadius>("spaceBlackHoleRadius"),
    key<&U::spaceLensingStrength, &S::space, &Space::lensingStrength>("spaceLensingStrength"),
    key<&U::spaceLensingFalloff, &S::space, &Space::lensingFalloff>("spaceLensingFalloff"),
    key<&U::spacePhotonRingIntensity, &S::space, &Space::photonRingIntensity>("spacePhotonRingIntensity"),
    key<&U::spaceDiskInnerRadius, &S::space, &Space::diskInnerRadius>("spaceDiskInnerRadius"),
    key<&U::spaceDiskOuterRadius, &S::space, &Space::diskOuterRadius>("spaceDiskOuterRadius"),
    key<&U::spaceDiskThickness, &S::space, &Space::diskThickness>("spaceDiskThickness"),
    key<&U::spaceDiskSpin, &S::space, &Space::diskSpin>("spaceDiskSpin"),
    key<&U::spaceDiskTurbulence, &S::space, &Space::diskTurbulence>("spaceDiskTurbulence"),
    key<&U::spaceDiskInclination, &S::space, &Space::diskInclination>("spaceDiskInclination"),
    key<&U::spaceGasCloudDensity, &S::space, &Space::gasCloudDensity>("spaceGasCloudDensity"),
    key<&U::spaceGasCloudScale, &S::space, &Space::gasCloudScale>("spaceGasCloudScale"),
    key<&U::spaceStarDensity, &S::space, &Space::starDensity>("spaceStarDensity"),
    key<&U::spaceStarSize, &S::space, &Space::starSize>("spaceStarSize"),
    key<&U::spaceExposure, &S::space, &Space::exposure>("spaceExposure"),
    key<&U::spaceBloom, &S::space, &Space::bloom>("spaceBloom"),
    key<&U::spaceQuality, &S::space, &Space::quality>("spaceQuality"),
    key<&U::spaceAdaptiveQualityEnabled, &S::space, &Space::adaptiveQualityEnabled>("spaceAdaptiveQualityEnabled"),
    key<&U::spaceTimeScale, &S::space, &Space::timeScale>("spaceTimeScale"),
    key<&U::spaceColorTemperature, &S::space, &Space::colorTemperature>("spaceColorTemperature"),
    key<&U::spaceLensedArcIntensity, &S::space, &Space::lensedArcIntensity>("spaceLensedArcIntensity"),
    key<&U::spaceLensedArcThickness, &S::space, &Space::lensedArcThickness>("spaceLensedArcThickness"),
    key<&U::spaceViewElevation, &S::space, &Space::viewElevation>("spaceViewElevation"),
    key<&U::spaceViewAzimuth, &S::space, &Space::viewAzimuth>("spaceViewAzimuth"),
    // The camera's fall into the hole stops when its autopilot is off.
    derived("camera infall: spaceInfallSpeed spaceCameraAutopilotEnabled", [](U& b, const In& in) {
        // Only the block's value is zeroed. The snapshot keeps the chosen speed, so switching the
        // camera's autopilot on again brings it back. With an infallSpeed of 0.3 the field is 0.3
        // with the switch on and 0 with it off.
        b.spaceInfallSpeed = in.settings.space.cameraAutopilotEnabled ? in.settings.space.infallSpeed : 0.0f;
    }),
    derived("camera direction: spaceCameraMovesIntoStars", [](U& b, const In& in) {
        // The direction is a bare sign, kept apart from the speed, and is never zero. Stopping the
        // camera is therefore the task of the speed above, and this field can be multiplied in
        // without a check.
        b.spaceInfallDirection = in.settings.space.cameraMovesIntoStars ? -1.0f : 1.0f;
    }),
    key<&U::spaceStarDisappearThreshold, &S::space, &Space::starDisappearThreshold>("spaceStarDisappearThreshold"),
    key<&U::spaceStarColor, &S::space, &Space::starColor>("spaceStarColor"),
    key<&U::spaceCloudColor, &S::space, &Space::cloudColor>("spaceCloudColor"),
    key<&U::spaceBackgroundOpacity, &S::space, &Space::backgroundOpacity>("spaceBackgroundOpacity"),
    key<&U::spaceStarStretch, &S::space, &Space::starStretch>("spaceStarStretch"),

    // Neon motion: motion that is switched off reaches the shader as zero speed.
    derived("neon floating: neonFloatingEnabled neonFloatingSpeed neonFloatingAmplitude", [](U& b, const In& in) {
        // A reference, so the record is not copied on each frame; it stays valid because the
        // snapshot outlives the call.
        const NeonParameters& neon = in.settings.neon;
        // There is no slot for the switch itself, so a zero speed is the only sign of it that the
        // block carries. A speed set to 0 by hand looks the same as floating switched off.
        b.neonFloatingSpeed = neon.floatingEnabled ? neon.floatingSpeed : 0.0f;
        // Hangs on the same switch as the speed: with a speed of 0.5 and an amplitude of 12, the
        // block gets 0.5 and 12 when floating is on, and 0 and 0 when it is off.
        b.neonFloatingAmplitude = neon.floatingEnabled ? neon.floatingAmplitude : 0.0f;
    }),
    derived("neon rotation: neonRotationEnabled neonRotationSpeed neonRotationAmount", [](U& b, const In& in) {
        const NeonParameters& neon = in.settings.neon;
        // Rotation has its own switch, so a sign can float without turning or turn without
        // floating. The fixed tilt in neonStaticAngle is copied below in either case and does not
        // depend on this switch.
        b.neonRotationSpeed = neon.rotationEnabled ? neon.rotationSpeed : 0.0f;
        // Zeroed together with the speed, so no leftover amount stays in the block once rotation
        // is off.
        b.neonRotationAmount = neon.rotationEnabled ? neon.rotationAmount : 0.0f;
    }),
    key<&U::neonStaticAngle, &S::neon, &NeonParameters::staticAngle>("neonStaticAngle"),
};

// None of these names appears in the text of a row above. The list fills nothing; it records that
// leaving a key out of the table is intended. When a key begins to feed the block, it should leave
// this list and be named in a row, and a new key without a row belongs here with the reason beside
// it.
constexpr std::string_view cpuOnlyKeys[] = {
    // The tint reaches each draw beside the block, as a value of its own.
    "tint",
    // The ticker, garden and video draw in the desktop window's own layers.
    "tickerSelectedBandIndex",
    "tickerBands",
    "tickerBackgroundColor",
    "gardenBreezePower",
    "gardenWateringGrowthRate",
    "gardenInstances",
    "gardenVaseColor",
    "gardenSelectedInstanceIndex",
    "gardenWateringCanVisible",
    "gardenWateringCanPositionX",
    "gardenWateringCanPositionY",
    "gardenWateringCanScale",
    "gardenWateringCanColor",
    "videoFilePath",
    "videoScaleMode",
    "videoQualityPreset",
    "videoMuted",
    "videoLoopEnabled",
    "videoPlaybackSpeed",
    "videoVolume",
    "videoDimAmount",
    // Live weather rewrites the weather record; the block sees the result.
    "weatherLiveSyncEnabled",
    // The custom curve is compiled and sampled on the CPU.
    "mathCustomXExpression",
    "mathCustomYExpression",
    "mathUseCustomFunction",
    // Every helix instance beyond the first reaches the block in its own draw.
    "helixInstances",
    "helixSelectedInstanceIndex",
    // Drawn into textures on the CPU: the sign's text, the glyph and the lens symbol.
    "neonText",
    "neonFontName",
    "neonFontSize",
    "glyphEmoji",
    "glyphSFSymbol",
    "glyphShape",
    "glyphLetter",
    "glyphLetterUppercase",
    "liquidGlassLensSFSymbol",
    "asciiFontName",
};

} // namespace

// Hands out a view of the table without copying it. The array is a constant of static lifetime, so
// the span can be kept for as long as the program runs. The rows come in the order written above,
// and UniformFill keeps that order within each of its two lists.
std::span<const UniformSlotRow> uniformSlotRows()
{
    return rows;
}

// A view of the constant list under the same terms as uniformSlotRows(): nothing to free, and the
// names point at string literals that live as long as the program.
std::span<const std::string_view> cpuOnlyPayloadKeys()
{
    return cpuOnlyKeys;
}

} // namespace halcyonite
