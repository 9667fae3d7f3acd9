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
//
// The plant catalogue: every plant in three rows of consecutive plants
// (row r holds ⌊n/3⌋, one more while r < n mod 3), read column by column;
// choosing a plant gives the selected plant that style and its own pot.
// Whoever changes the record's selection (the board too), the window's
// `selectedGardenInstanceIndex` follows it.

#include "ui/panels/WindowPanelModel.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace halcyonite {
struct GardenInstance;
struct GardenWateringCan;
enum class GardenPlantStyle;
} // namespace halcyonite

namespace halcyonite::ui {

// A plant's card in the catalogue: its raw style value, display name and
// tint. QML reads it as `gardenCatalogEntry`.
struct GardenCatalogEntry {
    Q_GADGET
    QML_VALUE_TYPE(gardenCatalogEntry)
    Q_PROPERTY(QString raw MEMBER raw)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QColor tint MEMBER tint)

public:
    QString raw;
    QString name;
    QColor tint;

    friend bool operator==(const GardenCatalogEntry&, const GardenCatalogEntry&) = default;
};

// Qt 6.4 finds the QML type of a base by its full name.
class GardenInstanceEditor : public halcyonite::ui::WindowPanelModel {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(int count READ count NOTIFY customValuesChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY customValuesChanged)
    Q_PROPERTY(double growthScale READ growthScale NOTIFY customValuesChanged)
    Q_PROPERTY(QColor vaseColor READ vaseColor WRITE setVaseColor NOTIFY customValuesChanged)
    Q_PROPERTY(QColor wateringCanColor READ wateringCanColor WRITE setWateringCanColor NOTIFY customValuesChanged)
    Q_PROPERTY(bool wateringCanVisible READ wateringCanVisible NOTIFY customValuesChanged)
    // The selected plant's style as a raw value; an unknown one reads "corgi".
    Q_PROPERTY(QString selectedStyle READ selectedStyle NOTIFY customValuesChanged)
    // "x 0.46  y -0.35": where the selected plant stands on the board.
    Q_PROPERTY(QString placementText READ placementText NOTIFY customValuesChanged)
    Q_PROPERTY(double breezePower READ breezePower NOTIFY customValuesChanged)
    // "Growth 1.20x": the selected plant's growth over an ungrown one, 1 to 1.6.
    Q_PROPERTY(QString growthText READ growthText NOTIFY customValuesChanged)
    // Columns of the catalogue, top down; a column holds three plants, the
    // last one fewer when the rows are uneven.
    Q_PROPERTY(QList<QList<halcyonite::ui::GardenCatalogEntry>> catalogColumns READ catalogColumns CONSTANT)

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
    QString selectedStyle() const;
    QString placementText() const;
    double breezePower() const;
    QString growthText() const;
    static QList<QList<GardenCatalogEntry>> catalogColumns();
    // The catalogue's rows over n plants: indexes into the plant order.
    static std::vector<std::vector<std::size_t>> catalogRows(std::size_t n);

    // The chip's text: "1. Corgi"; "Plant" for an index outside the list.
    Q_INVOKABLE QString chipText(int index) const;
    Q_INVOKABLE void selectInstance(int index);
    // A raw plant value ("mochi"); empty or unknown: the next of the cycle.
    Q_INVOKABLE void addPlant(const QString& plant = {});
    // Ignored outside the list.
    Q_INVOKABLE void deletePlant(int index);
    Q_INVOKABLE void resetSelectedGrowth();
    Q_INVOKABLE void toggleWateringCan();
    // The selected plant takes this style (raw value) and its pot colour;
    // nothing without a plant or for an unknown raw value.
    Q_INVOKABLE void chooseStyle(const QString& plant);
    // Pages the catalogue strip: the window's delta, then its command count.
    Q_INVOKABLE void scrollCatalog(double delta);

    // The grid's colour cards: "vaseColor" and "canColor".
    QVariant customValue(std::string_view id) const override;
    void setCustomValue(std::string_view id, const QVariant& value) override;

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
    void valuesChanged() override;

private:
    // Writes the record with this list and selection, then the window's.
    void assign(std::vector<GardenInstance> instances, std::int64_t selected);
};

} // namespace halcyonite::ui
