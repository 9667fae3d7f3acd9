// SettingsStore: theme switching and each theme's memory of the shared
// controls (master intensity, line brightness, tint, autopilot and speed).

#include "settings/FlagScope.h"
#include "settings/SettingsStore.h"

#include "platform/SettingsFile.h"

namespace halcyonite {

void SettingsStore::setTheme(Theme theme)
{
    if (!isApplyingThemeControls_ && !isBootstrapping_ && !isRestoringRuntimeState_)
        rememberThemeControls(values_.theme);
    publish(values_.theme, theme, &SettingsStore::themeChanged);
    themeDidChange();
}

void SettingsStore::themeDidChange()
{
    applyThemeControls(values_.theme);
    writeSetting(settings_keys::selectedTheme, rawValue(values_.theme));
    buildSettingsSnapshot();
}

void SettingsStore::rememberThemeControls(Theme theme)
{
    themeControlsByTheme_[caseIndex(theme)] = ThemeControlValues{
        static_cast<float>(values_.masterIntensity),
        static_cast<float>(values_.lineBrightness),
        values_.tint,
        values_.autoPilotEnabled,
    };
}

// The remembered autopilot switch of the record is not applied here: the
// autopilot comes from its own memory, in applyThemeAutoPilot.
void SettingsStore::applyThemeControls(Theme theme)
{
    const ThemeControlValues controls = themeControlsByTheme_[caseIndex(theme)];
    {
        FlagScope applying(isApplyingThemeControls_);
        setMasterIntensity(double(controls.masterIntensity));
        setLineBrightness(double(controls.lineBrightness));
        setTint(controls.tint);
    }
    applyThemeAutoPilot(theme);
}

void SettingsStore::applyThemeAutoPilot(Theme theme)
{
    const auto i = caseIndex(theme);
    {
        FlagScope applying(isApplyingThemeAutoPilot_);
        setAutoPilotEnabled(autoPilotEnabledByTheme_[i]);
    }
    {
        FlagScope applying(isApplyingThemeAutoPilotSpeed_);
        setAutoPilotSpeed(double(autoPilotSpeedByTheme_[i]));
    }
}

ThemeControlValues SettingsStore::rememberedControls(Theme theme) const
{
    return themeControlsByTheme_[caseIndex(theme)];
}

bool SettingsStore::rememberedAutoPilotEnabled(Theme theme) const
{
    return autoPilotEnabledByTheme_[caseIndex(theme)];
}

float SettingsStore::rememberedAutoPilotSpeed(Theme theme) const
{
    return autoPilotSpeedByTheme_[caseIndex(theme)];
}

// Every change of the master intensity, line brightness or tint, from a
// panel, a scene or a reset, is remembered for the theme on screen at once.
void SettingsStore::themeControlDidChange()
{
    if (isApplyingThemeControls_)
        return;
    rememberThemeControls(values_.theme);
    buildSettingsSnapshot();
}

void SettingsStore::autoPilotEnabledDidChange()
{
    if (isApplyingThemeAutoPilot_)
        return;
    if (autoPilotIsForced(values_.theme) && !values_.autoPilotEnabled) {
        FlagScope applying(isApplyingThemeAutoPilot_);
        setAutoPilotEnabled(true);
    }
    autoPilotEnabledByTheme_[caseIndex(values_.theme)] = values_.autoPilotEnabled;
    buildSettingsSnapshot();
}

void SettingsStore::autoPilotSpeedDidChange()
{
    if (!isApplyingThemeAutoPilotSpeed_)
        autoPilotSpeedByTheme_[caseIndex(values_.theme)] = static_cast<float>(values_.autoPilotSpeed);
    buildSettingsSnapshot();
}

} // namespace halcyonite
