/*
 * Carries out the actions behind the main window's pages and confirmation cards. The state lives
 * in the cells the header declares, and the methods change it through their setters so that bound
 * views are notified. A reset runs either at once or through request, card and confirm, depending
 * on one stored flag.
 */
#include "ui/main/WindowPageState.h"

#include "platform/SettingsFile.h"
#include "settings/SettingsStore.h"
#include "ui/main/PanelEditingState.h"
#include "ui/main/ThemeCatalog.h"

namespace halcyonite::ui {

WindowPageState::WindowPageState(SettingsStore& settings, platform::SettingsFile& defaults,
                                 PanelEditingState& panelEditing, QObject* parent)
    : QObject(parent), settings_(settings), defaults_(defaults), panelEditing_(panelEditing)
{
    // With nothing stored under the key, the flag falls back to true and resets ask first.
    HALCYONITE_READ_FLAG(defaults_, modeResetConfirmationEnabled);
    connect(&settings_, &SettingsStore::themeChanged, this, &WindowPageState::resetModeTitleChanged);
}

void WindowPageState::storeFlag(std::string_view key, bool value)
{
    defaults_.setBool(key, value);
}

QString WindowPageState::resetModeTitle() const
{
    return QStringLiteral("Reset ") + ThemeCatalog::entry(settings_.theme()).label;
}

void WindowPageState::showPanel(PanelSelection panel)
{
    setShowGlobalSettings(false);
    setSelectedPanel(panel);
}

void WindowPageState::toggleGlobalSettings()
{
    setShowGlobalSettings(!showGlobalSettings_);
}

void WindowPageState::requestModeReset()
{
    if (modeResetConfirmationEnabled_) {
        // A tick left on a card that was cancelled must not carry over to the next one.
        setResetModeDontAskAgain(false);
        setShowResetConfirmation(true);
    } else {
        settings_.resetThemeToDefaults();
    }
}

void WindowPageState::cancelModeReset()
{
    setShowResetConfirmation(false);
}

void WindowPageState::confirmModeReset()
{
    // The setter also writes the flag to the defaults, so later requests reset without a card.
    if (resetModeDontAskAgain_)
        setModeResetConfirmationEnabled(false);
    settings_.resetThemeToDefaults();
    setShowResetConfirmation(false);
}

void WindowPageState::confirmApplyVaseColor()
{
    panelEditing_.applyVaseColorToAllPlants();
    setShowGardenApplyVaseColorConfirmation(false);
}

void WindowPageState::confirmResetAllGrowth()
{
    panelEditing_.resetAllPlantGrowth();
    setShowResetAllGrowthConfirmation(false);
}

} // namespace halcyonite::ui
