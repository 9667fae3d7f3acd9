#pragma once
// The plant list of the garden panel and the watering can: which plant is
// selected, the chips' select and remove, "Add Plant" (and the catalogue's
// add with a chosen plant), the selected plant's growth, vase colour and
// size, the can's colour and its show/hide button, and the lists the
// garden board writes.
//
// The selection is the record's `selectedInstanceIndex`, read clamped;
// every action that changes it also writes the window's
// `selectedGardenInstanceIndex`. The list is never left empty: the default
// corgi takes the place of the last plant. New plants fill rows of four:
// x = ((n mod 4) − 2) × 0.46, y = ⌊n / 4⌋ × −0.35 for the n-th, and without
// a chosen plant they cycle through all eighteen in catalogue order.
//
// Showing the can asks the board to select it (the window's request counter
// goes up by one); hiding it clears the window's can selection.

#include "ui/panels/WindowPanelModel.h"

#include <QColor>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace halcyonite {
struct GardenInstance;
struct GardenWateringCan;
enum class GardenPlantStyle;
}

namespace halcyonite::ui {

class GardenInstanceEditor : public WindowPanelModel {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(int count READ count NOTIFY customValuesChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY customValuesChanged)
    Q_PROPERTY(double growthScale READ growthScale NOTIFY customValuesChanged)
    Q_PROPERTY(QColor vaseColor READ vaseColor WRITE setVaseColor NOTIFY customValuesChanged)
    Q_PROPERTY(QColor wateringCanColor READ wateringCanColor WRITE setWateringCanColor NOTIFY customValuesChanged)
    Q_PROPERTY(bool wateringCanVisible READ wateringCanVisible NOTIFY customValuesChanged)

public:
    static constexpr float ungrownLeafScale = 0.7f;

    explicit GardenInstanceEditor(QObject* parent = nullptr);

    int count() const;
    // The record's selection clamped to the list.
    int selectedIndex() const;
    // The selected plant's leaf growth; 0.7 while there is no plant.
    double growthScale() const;
    // The selected plant's pot; the store's garden vase colour while there
    // is no plant.
    QColor vaseColor() const;
    // The picker's colour becomes the store's garden vase colour, then the
    // selected plant's pot (opacity dropped, white for none). No plant:
    // nothing is written.
    void setVaseColor(const QColor& color);
    QColor wateringCanColor() const;
    void setWateringCanColor(const QColor& color);
    bool wateringCanVisible() const;

    // The chip's text: "1. Corgi"; "Plant" for an index outside the list.
    Q_INVOKABLE QString chipText(int index) const;
    Q_INVOKABLE void selectInstance(int index);
    // A raw plant value ("mochi"); empty or unknown: the next of the cycle.
    Q_INVOKABLE void addPlant(const QString& plant = {});
    // Ignored outside the list.
    Q_INVOKABLE void deletePlant(int index);
    Q_INVOKABLE void resetSelectedGrowth();
    Q_INVOKABLE void toggleWateringCan();

    // What the garden board writes. The list: an empty one becomes the
    // default plant, the selection is clamped to it, and a list and
    // selection equal to the stored ones write nothing. The can: always
    // written. The animation switch: written only when it changes.
    std::vector<GardenInstance> instances() const;
    void setInstances(std::vector<GardenInstance> instances);
    void setWateringCan(const GardenWateringCan& can);
    void setSuppressPlantAnimations(bool suppress);

    // The n-th plant added, of the given plant.
    static GardenInstance placedPlant(std::size_t n, GardenPlantStyle plant);

protected:
    void followStore(SettingsStore& store) override;
    void valuesChanged() override { emit customValuesChanged(); }

private:
    // Writes the record with this list and selection, then the window's.
    void assign(std::vector<GardenInstance> instances, std::int64_t selected);
};

} // namespace halcyonite::ui
