// SettingsStore: the current theme's configuration as a scene payload —
// captured, kept in the user defaults, restored at start-up, applied from a
// scene and reset — all through the payload key table.

#include "settings/FlagScope.h"
#include "settings/PayloadKeyTable.h"
#include "settings/ScenePayloadApply.h"
#include "settings/ScenePayloadCapture.h"
#include "settings/SettingsPropertyTable.h"
#include "settings/SettingsStore.h"

#include "settings/ScenePayloadSalvage.h"

#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/SetAsideName.h"
#include "platform/SettingsFile.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <filesystem>
#include <span>
#include <string_view>
#include <system_error>
#include <tuple>

namespace halcyonite {

namespace {

// The store's setter for each published property, in the order of
// SettingsProperty: a property written through its setter runs its observer
// and signal as a change made in the window does.
template <SettingsProperty Property, auto Setter>
struct PropertySetter {
    static constexpr SettingsProperty property = Property;
    static constexpr auto setter = Setter;
};

using P = SettingsProperty;
using S = SettingsStore;
using PropertySetters = std::tuple<
    PropertySetter<P::masterIntensity, &S::setMasterIntensity>,
    PropertySetter<P::lineBrightness, &S::setLineBrightness>, PropertySetter<P::tint, &S::setTint>,
    PropertySetter<P::autoPilotEnabled, &S::setAutoPilotEnabled>,
    PropertySetter<P::autoPilotSpeed, &S::setAutoPilotSpeed>, PropertySetter<P::ticker, &S::setTicker>,
    PropertySetter<P::weather, &S::setWeatherParameters>, PropertySetter<P::math, &S::setMath>,
    PropertySetter<P::helix, &S::setHelix>, PropertySetter<P::garden, &S::setGarden>,
    PropertySetter<P::space, &S::setSpace>, PropertySetter<P::liquidGlass, &S::setLiquidGlass>,
    PropertySetter<P::tide, &S::setTide>, PropertySetter<P::neon, &S::setNeon>,
    PropertySetter<P::contour, &S::setContour>, PropertySetter<P::smoke, &S::setSmoke>,
    PropertySetter<P::magnetic, &S::setMagnetic>, PropertySetter<P::glyph, &S::setGlyph>,
    PropertySetter<P::ascii, &S::setAscii>, PropertySetter<P::pulse, &S::setPulse>, PropertySetter<P::net, &S::setNet>,
    PropertySetter<P::video, &S::setVideo>, PropertySetter<P::glyphItemSource, &S::setGlyphItemSource>,
    PropertySetter<P::glyphEmoji, &S::setGlyphEmoji>, PropertySetter<P::glyphSymbol, &S::setGlyphSymbol>,
    PropertySetter<P::glyphShape, &S::setGlyphShape>, PropertySetter<P::glyphLetter, &S::setGlyphLetter>,
    PropertySetter<P::glyphLetterUppercase, &S::setGlyphLetterUppercase>,
    PropertySetter<P::magneticFilamentColor, &S::setMagneticFilamentColor>,
    PropertySetter<P::netColor, &S::setNetColor>, PropertySetter<P::gardenVaseColor, &S::setGardenVaseColor>>;

} // namespace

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
    forEachPublishedProperty([&](auto row) {
        using Row = decltype(row);
        using Setter = std::tuple_element_t<static_cast<std::size_t>(Row::property), PropertySetters>;
        static_assert(Setter::property == Row::property, "one setter per property, in the order of SettingsProperty");
        if (row.property == property)
            (this->*Setter::setter)(next.*row.member);
    });
}

ScenePayload SettingsStore::captureScenePayload(Theme theme) const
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
    writeSettingData(settings_keys::runtimeScenePayload, *encoded);
    emit runtimeStatePersisted();
}

bool SettingsStore::restoreRuntimeState()
{
    const auto data = defaults_.dataValue(settings_keys::runtimeScenePayload);
    if (!data)
        return false;
    const std::string_view json(reinterpret_cast<const char*>(data->data()), data->size());
    auto payload = decodeScenePayload(json);
    if (!payload) {
        auto salvaged = salvageUnreadableRuntimePayload(json, payload.error());
        if (!salvaged) {
            defaults_.remove(settings_keys::runtimeScenePayload);
            return false;
        }
        payload = std::move(*salvaged);
    }
    FlagScope restoring(isRestoringRuntimeState_);
    applyScenePayload(*payload);
    return true;
}

// The whole theme configuration of the user is in that text: it is kept
// beside the settings file before anything else happens, and what can still
// be read of it is applied. The log names members, never their values (a
// ticker's text is the user's own).
std::optional<ScenePayload> SettingsStore::salvageUnreadableRuntimePayload(std::string_view json,
                                                                           const JsonError& error)
{
    const std::filesystem::path folder = defaults_.filePath().parent_path();
    const std::filesystem::path aside =
        platform::setAsideName(folder / std::string(settings_keys::runtimeScenePayload), ".json");
    platform::Paths::ensureDirectory(folder);
    const platform::Status kept = platform::writeFileAtomically(
        aside, std::span(reinterpret_cast<const std::uint8_t*>(json.data()), json.size()));

    auto salvaged = salvageScenePayload(json);
    std::string message = "Halcyonite: the saved theme configuration ("
        + std::string(settings_keys::runtimeScenePayload) + ") could not be read at "
        + (error.path.empty() ? std::string("its top level") : error.path) + "; "
        + (kept ? "kept as " + aside.string() : "not kept: " + kept.error()) + "; ";
    if (!salvaged) {
        platform::log::error(message + "nothing of it could be used, so the theme starts from its defaults");
        return std::nullopt;
    }
    std::string skipped;
    for (const std::string& path : salvaged->skipped)
        skipped += (skipped.empty() ? "" : ", ") + path;
    platform::log::error(message + "applied what could be read"
                         + (skipped.empty() ? std::string() : ", skipping " + skipped));
    return std::move(salvaged->payload);
}

void SettingsStore::applyScenePayload(const ScenePayload& payload)
{
    const auto theme = parseEnum<Theme>(payload.themeRawValue);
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
    const Theme theme = values_.theme;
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
