// SettingsStore: the current theme's configuration as a scene payload —
// captured, kept in the user defaults, restored at start-up, applied from a
// scene and reset — all through the payload key table.

#include "settings/FlagScope.h"
#include "settings/PayloadKeyTable.h"
#include "settings/ScenePayloadApply.h"
#include "settings/ScenePayloadCapture.h"
#include "settings/SettingsStore.h"

#include "platform/UserDefaults.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace halcyonite {

// Apply and reset write through the store's setters, so each write runs its
// property's observer as a change from a panel would.
class SettingsStore::PayloadTarget final : public PayloadWriter {
public:
    explicit PayloadTarget(SettingsStore& store) : store_(store) {}

    const SettingsValues& values() const override { return store_.values_; }
    void write(SettingsProperty property, const SettingsValues& next) override { store_.writeProperty(property, next); }

private:
    SettingsStore& store_;
};

void SettingsStore::writePayloadKey(const PayloadKey& key, const PayloadValue& value)
{
    for (const PayloadWrite& step : key.writeSteps()) {
        SettingsValues next = values_;
        step.write(next, value);
        writeProperty(step.target, next);
    }
}

void SettingsStore::writeProperty(SettingsProperty property, const SettingsValues& next)
{
    switch (property) {
    case SettingsProperty::masterIntensity: setMasterIntensity(next.masterIntensity); break;
    case SettingsProperty::lineBrightness: setLineBrightness(next.lineBrightness); break;
    case SettingsProperty::tint: setTint(next.tint); break;
    case SettingsProperty::autoPilotEnabled: setAutoPilotEnabled(next.autoPilotEnabled); break;
    case SettingsProperty::autoPilotSpeed: setAutoPilotSpeed(next.autoPilotSpeed); break;
    case SettingsProperty::ticker: setTicker(next.ticker); break;
    case SettingsProperty::weather: setWeatherParameters(next.weather); break;
    case SettingsProperty::math: setMath(next.math); break;
    case SettingsProperty::helix: setHelix(next.helix); break;
    case SettingsProperty::garden: setGarden(next.garden); break;
    case SettingsProperty::space: setSpace(next.space); break;
    case SettingsProperty::liquidGlass: setLiquidGlass(next.liquidGlass); break;
    case SettingsProperty::tide: setTide(next.tide); break;
    case SettingsProperty::neon: setNeon(next.neon); break;
    case SettingsProperty::contour: setContour(next.contour); break;
    case SettingsProperty::smoke: setSmoke(next.smoke); break;
    case SettingsProperty::magnetic: setMagnetic(next.magnetic); break;
    case SettingsProperty::glyph: setGlyph(next.glyph); break;
    case SettingsProperty::ascii: setAscii(next.ascii); break;
    case SettingsProperty::pulse: setPulse(next.pulse); break;
    case SettingsProperty::net: setNet(next.net); break;
    case SettingsProperty::video: setVideo(next.video); break;
    case SettingsProperty::glyphItemSource: setGlyphItemSource(next.glyphItemSource); break;
    case SettingsProperty::glyphEmoji: setGlyphEmoji(next.glyphEmoji); break;
    case SettingsProperty::glyphSFSymbol: setGlyphSFSymbol(next.glyphSFSymbol); break;
    case SettingsProperty::glyphShape: setGlyphShape(next.glyphShape); break;
    case SettingsProperty::glyphLetter: setGlyphLetter(next.glyphLetter); break;
    case SettingsProperty::glyphLetterUppercase: setGlyphLetterUppercase(next.glyphLetterUppercase); break;
    case SettingsProperty::magneticFilamentColor: setMagneticFilamentColor(next.magneticFilamentColor); break;
    case SettingsProperty::netColor: setNetColor(next.netColor); break;
    case SettingsProperty::gardenVaseColor: setGardenVaseColor(next.gardenVaseColor); break;
    }
}

ScenePayload SettingsStore::captureScenePayload(FluidTheme theme) const
{
    return halcyonite::captureScenePayload(values_, theme);
}

void SettingsStore::persistRuntimeState()
{
    // The strict encoder refuses numbers that are not finite; the payload
    // stored before stays then.
    const auto encoded = encodeScenePayload(captureScenePayload(values_.theme));
    if (!encoded)
        return;
    writeUserDefaultData(defaults_keys::runtimeScenePayload, *encoded);
    emit runtimeStatePersisted();
}

bool SettingsStore::restoreRuntimeState()
{
    const auto data = defaults_.dataValue(defaults_keys::runtimeScenePayload);
    if (!data)
        return false;
    const std::string_view json(reinterpret_cast<const char*>(data->data()), data->size());
    const auto payload = decodeScenePayload(json);
    if (!payload) {
        defaults_.remove(defaults_keys::runtimeScenePayload);
        return false;
    }
    FlagScope restoring(isRestoringRuntimeState_);
    applyScenePayload(*payload);
    return true;
}

void SettingsStore::applyScenePayload(const ScenePayload& payload)
{
    const auto theme = parseEnum<FluidTheme>(payload.themeRawValue);
    if (!theme)
        return;
    setTheme(*theme);
    PayloadTarget target(*this);
    applyScenePayloadKeys(payload, *theme, target);
    buildSettingsSnapshot();
}

// --- Reset ---

namespace {

// The chosen liquid glass picture survives a reset of its theme: the user
// picked a file, and losing the choice to a reset of the sliders would
// surprise.
constexpr std::array keysKeptByReset{std::string_view("liquidGlassImagePath")};

bool keptByReset(const PayloadKey& key)
{
    return std::find(keysKeptByReset.begin(), keysKeptByReset.end(), key.key) != keysKeptByReset.end();
}

// The properties a theme's keys write, in the order they first appear.
std::vector<SettingsProperty> propertiesWrittenBy(std::span<const PayloadKey> group)
{
    std::vector<SettingsProperty> properties;
    for (const PayloadKey& key : group)
        for (const PayloadWrite& step : key.writeSteps())
            if (std::find(properties.begin(), properties.end(), step.target) == properties.end())
                properties.push_back(step.target);
    return properties;
}

// A property a key writes after its record is a colour picker that mirrors a
// field of that record (the garden vase, the magnetic filament, the net).
struct MirrorStep {
    const PayloadKey* key = nullptr;
    const PayloadWrite* step = nullptr;
};

MirrorStep mirrorOf(std::span<const PayloadKey> group, SettingsProperty property)
{
    for (const PayloadKey& key : group)
        for (const PayloadWrite& step : key.writeSteps())
            if (step.target == property && step.target != key.property())
                return {&key, &step};
    return {};
}

} // namespace

// Each property the current theme's keys reach is written once with its
// default: the records with a fresh default record (new band identifiers for
// the ticker), a colour picker with the colour of its freshly reset record.
// Then the theme's shared controls and autopilot return to its default row.
void SettingsStore::resetThemeToDefaults()
{
    const FluidTheme theme = values_.theme;
    const std::span<const PayloadKey> group = themePayloadKeys(theme);
    const SettingsValues defaults;

    std::vector<std::pair<const PayloadKey*, PayloadValue>> kept;
    for (const PayloadKey& key : group)
        if (keptByReset(key))
            kept.emplace_back(&key, key.read(values_));

    for (SettingsProperty property : propertiesWrittenBy(group)) {
        if (const MirrorStep mirror = mirrorOf(group, property); mirror.key) {
            SettingsValues next = values_;
            mirror.step->write(next, mirror.key->read(values_));
            writeProperty(property, next);
        } else {
            writeProperty(property, defaults);
        }
    }
    for (const auto& [key, value] : kept) {
        for (const PayloadWrite& step : key->writeSteps()) {
            SettingsValues next = values_;
            step.write(next, value);
            writeProperty(step.target, next);
        }
    }

    const auto i = caseIndex(theme);
    themeControlsByTheme_[i] = ThemeControlValues::defaults(theme);
    applyThemeControls(theme);
    autoPilotEnabledByTheme_[i] = defaultAutoPilotEnabled(theme);
    autoPilotSpeedByTheme_[i] = defaultAutoPilotSpeed(theme);
    applyThemeAutoPilot(theme);
    buildSettingsSnapshot();
}

} // namespace halcyonite
