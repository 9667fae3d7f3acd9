#pragma once
// Apply: writes the values of a scene payload back, key by key, in the order
// of the key table, through the published properties named by each key's
// writes. Every write starts from the settings as they stand after the
// previous write, so the observers a property runs (the change hook, the
// theme-control memory, the colour pickers' copy into their records, the
// live-weather switch) see each step as they would a change from a panel.
//
// What each key's rule does with a usable, unusable or absent value is
// documented with PayloadRule. The theme switch that comes first and the
// final change hook are the store's part; this only writes keys.

#include "settings/Theme.h"
#include "settings/PayloadKey.h"
#include "settings/ScenePayload.h"
#include "settings/SettingsProperty.h"
#include "settings/SettingsValues.h"

#include <span>
#include <vector>

namespace halcyonite {

// The settings being written to: the settings store, or a plain value.
class PayloadWriter {
public:
    virtual ~PayloadWriter() = default;
    // The settings as they stand now.
    virtual const SettingsValues& values() const = 0;
    // Publishes `property` as it stands in `next` through its setter (and so
    // runs its observer). Only that property of `next` is taken.
    virtual void write(SettingsProperty property, const SettingsValues& next) = 0;
};

// Writes the keys of one group (commonPayloadKeys() or a theme's group).
void applyPayloadKeys(std::span<const PayloadKey> keys, const ScenePayload& payload, PayloadWriter& writer);

// The five shared controls, then the keys of `theme`; keys of other themes in
// the payload are not read.
void applyScenePayloadKeys(const ScenePayload& payload, Theme theme, PayloadWriter& writer);

// A writer over a plain SettingsValues that takes each written property and
// records the order of the writes; no observers run. For previews and tests.
class SettingsValuesWriter final : public PayloadWriter {
public:
    explicit SettingsValuesWriter(SettingsValues values = {}) : values_(std::move(values)) {}

    const SettingsValues& values() const override { return values_; }
    void write(SettingsProperty property, const SettingsValues& next) override;

    const std::vector<SettingsProperty>& writes() const { return writes_; }

private:
    SettingsValues values_;
    std::vector<SettingsProperty> writes_;
};

// Copies one property from `from` into `to`.
void copyProperty(SettingsProperty property, const SettingsValues& from, SettingsValues& to);

} // namespace halcyonite
