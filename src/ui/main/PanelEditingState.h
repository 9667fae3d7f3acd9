#pragma once
// What the theme panels keep while the window is open and their views come
// and go: which weather effects are unfolded, the math curve's drafts and
// error, the helix and the plant being edited, the watering can's
// selection, the garden catalogue's paging commands and the ticker's pause
// token; and the panels' actions that reach past one record (every plant's
// growth and vase colour, the desktop's picture).
//
// The panel models (WindowPanelModel, `editingState`) and views reach these
// cells by property name, so the panels do not depend on the main window's
// library.
//
// Owned by MainWindowState (its `panelEditing`). Main thread only.

#include "ui/main/WindowCells.h"

#include <QObject>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#ifndef Q_MOC_RUN
#include <functional>
#endif

namespace halcyonite {
class SettingsStore;
}

namespace halcyonite::ui {

class PanelEditingState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the main window's state makes its panel editing state")

public:
    // `setDesktopPicture` sets a picture file as the desktop's own on every
    // screen, keeping each screen's options; none does nothing.
    PanelEditingState(SettingsStore& settings, std::function<void(const QString&)> setDesktopPicture,
                      QObject* parent = nullptr);

    // The weather panel's effect disclosures (the table names them).
    HALCYONITE_WINDOW_CELL(bool, weatherRainExpanded, setWeatherRainExpanded, false)
    HALCYONITE_WINDOW_CELL(bool, weatherSnowExpanded, setWeatherSnowExpanded, false)
    HALCYONITE_WINDOW_CELL(bool, weatherFogExpanded, setWeatherFogExpanded, false)
    HALCYONITE_WINDOW_CELL(bool, weatherSunExpanded, setWeatherSunExpanded, false)
    HALCYONITE_WINDOW_CELL(bool, weatherLightningExpanded, setWeatherLightningExpanded, false)
    HALCYONITE_WINDOW_CELL(QString, mathCustomXDraft, setMathCustomXDraft, {})
    HALCYONITE_WINDOW_CELL(QString, mathCustomYDraft, setMathCustomYDraft, {})
    HALCYONITE_WINDOW_CELL(QString, mathCustomError, setMathCustomError, {})
    HALCYONITE_WINDOW_CELL(int, selectedHelixInstanceIndex, setSelectedHelixInstanceIndex, 0)
    HALCYONITE_WINDOW_CELL(int, selectedGardenInstanceIndex, setSelectedGardenInstanceIndex, 0)
    HALCYONITE_WINDOW_CELL(bool, selectedGardenWateringCan, setSelectedGardenWateringCan, false)
    HALCYONITE_WINDOW_CELL(int, selectGardenWateringCanRequestID, setSelectGardenWateringCanRequestID, 0)
    HALCYONITE_WINDOW_CELL(QString, tickerPositionPauseToken, setTickerPositionPauseToken,
                           QUuid::createUuid().toString(QUuid::WithoutBraces))
    // The catalogue strip pages by the delta each time the command counts up.
    HALCYONITE_WINDOW_CELL(int, gardenCatalogScrollCommandID, setGardenCatalogScrollCommandID, 0)
    HALCYONITE_WINDOW_CELL(double, gardenCatalogScrollDelta, setGardenCatalogScrollDelta, 0)

public:
    // The helix and plant being edited become the stored selections: when a
    // theme is chosen, a scene applied, or the window comes up.
    void takeStoredHelixSelection();
    void takeStoredGardenSelection();

    // Reloads the math drafts from the stored expressions and clears the
    // error; the math section runs it when it appears, and this object runs
    // it whenever the stored preset changes while the math theme is current.
    Q_INVOKABLE void syncMathExpressionDrafts();
    // Every plant's growth back to 0.7 (shown as 1.0x), one store write each.
    Q_INVOKABLE void resetAllPlantGrowth();
    // The selected plant's vase colour on every plant and as the picker's.
    Q_INVOKABLE void applyVaseColorToAllPlants();
    // The liquid glass wallpaper becomes the desktop's picture too.
    Q_INVOKABLE void setDesktopPictureOnEveryScreen(const QString& path);

private:
    SettingsStore& settings_;
    std::function<void(const QString&)> setDesktopPicture_;
    int lastMathPreset_ = -1;
};

} // namespace halcyonite::ui
