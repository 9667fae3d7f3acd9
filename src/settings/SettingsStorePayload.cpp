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
#include "platform/UserDefaults.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <span>
#include <string_view>
#include <system_error>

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
    forEachPublishedProperty([&](auto row) {
        if (row.property == property)
            (this->*row.setter)(next.*row.member);
    });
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
    auto payload = decodeScenePayload(json);
    if (!payload) {
        auto salvaged = salvageUnreadableRuntimePayload(json, payload.error());
        if (!salvaged) {
            defaults_.remove(defaults_keys::runtimeScenePayload);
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
        platform::setAsideName(folder / std::string(defaults_keys::runtimeScenePayload), ".json");
    platform::Paths::ensureDirectory(folder);
    const platform::Status kept = platform::writeFileAtomically(
        aside, std::span(reinterpret_cast<const std::uint8_t*>(json.data()), json.size()));

    auto salvaged = salvageScenePayload(json);
    std::string message = "Halcyonite: the saved theme configuration (" + std::string(defaults_keys::runtimeScenePayload)
                          + ") could not be read at " + (error.path.empty() ? std::string("its top level") : error.path)
                          + "; " + (kept ? "kept as " + aside.string() : "not kept: " + kept.error()) + "; ";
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
