/*
 * Keeps the panels' editing cells in step with the settings store and carries out edits that span
 * several plants. Data flows from the store into the drafts and selections here; the garden
 * actions copy the whole record, change the copy and write it back through the store's setters.
 */
#include "ui/main/PanelEditingState.h"

#include "settings/SettingsStore.h"

#include <algorithm>

namespace halcyonite::ui {

PanelEditingState::PanelEditingState(SettingsStore& settings, std::function<void(const QString&)> setDesktopPicture,
                                     QObject* parent)
    : QObject(parent), settings_(settings), setDesktopPicture_(std::move(setDesktopPicture))
{
    // The math section reloads its drafts whenever the stored preset
    // changes while it is shown (the math theme is current).
    lastMathPreset_ = static_cast<int>(settings_.math().preset);
    connect(&settings_, &SettingsStore::mathChanged, this, [this] {
        const int preset = static_cast<int>(settings_.math().preset);
        const bool changed = preset != lastMathPreset_;
        // Remembered whatever the theme is, so a preset changed under another theme does not
        // trigger a reload at a later, unrelated math change.
        lastMathPreset_ = preset;
        if (changed && settings_.theme() == Theme::math)
            syncMathExpressionDrafts();
    });
}

void PanelEditingState::takeStoredHelixSelection()
{
    setSelectedHelixInstanceIndex(static_cast<int>(settings_.helix().selectedInstanceIndex));
}

void PanelEditingState::takeStoredGardenSelection()
{
    setSelectedGardenInstanceIndex(static_cast<int>(settings_.garden().selectedInstanceIndex));
}

void PanelEditingState::syncMathExpressionDrafts()
{
    setMathCustomXDraft(settings_.math().customXExpression);
    setMathCustomYDraft(settings_.math().customYExpression);
    setMathCustomError({});
}

void PanelEditingState::resetAllPlantGrowth()
{
    const std::size_t count = settings_.garden().instances.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Copied anew on each pass, so a change the previous write's hook made to the record is
        // not overwritten by an older copy.
        GardenParameters garden = settings_.garden();
        garden.instances[i].leafGrowthScale = 0.7f;
        settings_.setGarden(garden); // the setter runs the change hook
    }
}

void PanelEditingState::applyVaseColorToAllPlants()
{
    GardenParameters garden = settings_.garden();
    if (garden.instances.empty())
        return;
    // With three plants a stored 7 picks index 2 and a stored -1 picks 0. The empty list has to
    // return earlier, as the upper bound would be -1, below the lower one.
    const auto index = static_cast<std::size_t>(std::clamp<std::int64_t>(
        garden.selectedInstanceIndex, 0, static_cast<std::int64_t>(garden.instances.size()) - 1));
    const GardenInstance selected = garden.instances[index];
    const RGBColor color{selected.vaseColorR, selected.vaseColorG, selected.vaseColorB};
    for (GardenInstance& instance : garden.instances) {
        instance.vaseColorR = color.red;
        instance.vaseColorG = color.green;
        instance.vaseColorB = color.blue;
    }
    // The picker's colour first (it copies itself into the record and runs
    // the hook), then the instances with the same record colour.
    settings_.setGardenVaseColor(color);
    // This copy was taken before the setter above ran, so it still holds the old picker colour;
    // writing it back without this line would undo that call.
    garden.vaseColor = color;
    settings_.setGarden(garden);
}

void PanelEditingState::setDesktopPictureOnEveryScreen(const QString& path)
{
    if (setDesktopPicture_)
        setDesktopPicture_(path);
}

} // namespace halcyonite::ui
