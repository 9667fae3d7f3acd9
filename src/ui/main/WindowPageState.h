#pragma once
// What the main window shows under its top bar, and the sheets over it:
// the page (Wallpapers, Saved Scenes, Folder Icons), the application
// settings page that covers it while open, the feedback sheet, and the
// confirmation cards that reset the current theme or act on every garden
// plant. The views bind to it; the rules live here.
//
// Owned by MainWindowState (its `page`). Main thread only.

#include "ui/main/WindowCells.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace halcyonite {
class SettingsStore;
namespace platform {
class SettingsFile;
}
} // namespace halcyonite

namespace halcyonite::ui {

class PanelEditingState;

class WindowPageState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the main window's state makes its page state")
    // QML names the cases in full (WindowPageState.PanelSelection.Mode),
    // as it does the guide's.
    Q_CLASSINFO("RegisterEnumClassesUnscoped", "false")

public:
    // The page under the top bar (the settings page, when open, covers it);
    // the cases are capitalised, as QML needs.
    enum class PanelSelection { Mode, SceneLibrary, Folders };
    Q_ENUM(PanelSelection)

    WindowPageState(SettingsStore& settings, platform::SettingsFile& defaults, PanelEditingState& panelEditing,
                    QObject* parent = nullptr);

    HALCYONITE_WINDOW_CELL(PanelSelection, selectedPanel, setSelectedPanel, PanelSelection::Mode)
    HALCYONITE_WINDOW_CELL(bool, showGlobalSettings, setShowGlobalSettings, false)
    // Every bump scrolls the panel page back to its top.
    HALCYONITE_WINDOW_CELL(int, panelScrollToTopTrigger, setPanelScrollToTopTrigger, 0)
    // Where the theme cards' strip was last scrolled to: the panel page is
    // made anew each time it is shown, and its strip opens there. Negative
    // until a strip was first placed: the first opens at the current theme's
    // card, wherever it stands in the strip.
    HALCYONITE_WINDOW_CELL(double, cardScrollOffset, setCardScrollOffset, -1)
    // The settings page's "cache cleared" note.
    HALCYONITE_WINDOW_CELL(bool, showCacheClearedSuccess, setShowCacheClearedSuccess, false)
    HALCYONITE_WINDOW_CELL(bool, showFeedbackSheet, setShowFeedbackSheet, false)
    HALCYONITE_WINDOW_CELL(bool, showResetConfirmation, setShowResetConfirmation, false)
    HALCYONITE_WINDOW_CELL(bool, resetModeDontAskAgain, setResetModeDontAskAgain, false)
    HALCYONITE_WINDOW_CELL(bool, showGardenApplyVaseColorConfirmation, setShowGardenApplyVaseColorConfirmation, false)
    HALCYONITE_WINDOW_CELL(bool, showResetAllGrowthConfirmation, setShowResetAllGrowthConfirmation, false)
    HALCYONITE_STORED_FLAG(modeResetConfirmationEnabled, setModeResetConfirmationEnabled,
                           "mode_reset_confirmation_enabled", true)

    // The reset card's title names the current theme.
    Q_PROPERTY(QString resetModeTitle READ resetModeTitle NOTIFY resetModeTitleChanged)

public:
    QString resetModeTitle() const;

    // A page button: closes the settings page, then shows the page.
    Q_INVOKABLE void showPanel(halcyonite::ui::WindowPageState::PanelSelection panel);
    Q_INVOKABLE void toggleGlobalSettings();

    // Every panel's "Reset this mode": asks first unless told not to.
    Q_INVOKABLE void requestModeReset();
    Q_INVOKABLE void cancelModeReset();
    Q_INVOKABLE void confirmModeReset();
    Q_INVOKABLE void confirmApplyVaseColor();
    Q_INVOKABLE void confirmResetAllGrowth();

signals:
    void resetModeTitleChanged();

private:
    void storeFlag(std::string_view key, bool value);

    SettingsStore& settings_;
    platform::SettingsFile& defaults_;
    PanelEditingState& panelEditing_;
};

} // namespace halcyonite::ui
