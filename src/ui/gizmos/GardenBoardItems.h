#pragma once
// What the garden board draws of a plant and of the watering can, in board
// points. A plant is its zone box (x, y, width, height), the leaf height
// above it (extra), its state (selected, watered, dragging), its stacking
// (z) and what its preview shows: the pot colour, the plant style, its leaf
// growth, the garden's breeze and whether it moves at all. The can is its
// box, whether it shows and is selected, its stacking and colour. A plant
// index outside the garden reads as the empty record, which draws nothing.
// QML reads them as `gardenBoardPlant` and `gardenBoardCan`.

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace halcyonite::ui {

struct GardenBoardPlant {
    Q_GADGET
    QML_VALUE_TYPE(gardenBoardPlant)
    Q_PROPERTY(double x MEMBER x)
    Q_PROPERTY(double y MEMBER y)
    Q_PROPERTY(double width MEMBER width)
    Q_PROPERTY(double height MEMBER height)
    Q_PROPERTY(double extra MEMBER extra)
    Q_PROPERTY(bool selected MEMBER selected)
    Q_PROPERTY(bool watered MEMBER watered)
    Q_PROPERTY(bool dragging MEMBER dragging)
    Q_PROPERTY(int z MEMBER z)
    Q_PROPERTY(QColor vaseColor MEMBER vaseColor)
    Q_PROPERTY(QString style MEMBER style)
    Q_PROPERTY(QString styleName MEMBER styleName)
    Q_PROPERTY(double leafGrowthScale MEMBER leafGrowthScale)
    Q_PROPERTY(double breezePower MEMBER breezePower)
    Q_PROPERTY(bool animationsEnabled MEMBER animationsEnabled)

public:
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    double extra = 0;
    bool selected = false;
    bool watered = false;
    bool dragging = false;
    int z = 0;
    QColor vaseColor;
    // The plant's raw style value ("cactusSaguaro").
    QString style;
    // Its name as the catalogue shows it ("Saguaro"), for a reader.
    QString styleName;
    double leafGrowthScale = 0;
    double breezePower = 0;
    // Not the garden's suppressPlantAnimations.
    bool animationsEnabled = false;

    friend bool operator==(const GardenBoardPlant&, const GardenBoardPlant&) = default;
};

struct GardenBoardCan {
    Q_GADGET
    QML_VALUE_TYPE(gardenBoardCan)
    Q_PROPERTY(bool visible MEMBER visible)
    Q_PROPERTY(double x MEMBER x)
    Q_PROPERTY(double y MEMBER y)
    Q_PROPERTY(double width MEMBER width)
    Q_PROPERTY(double height MEMBER height)
    Q_PROPERTY(bool selected MEMBER selected)
    Q_PROPERTY(int z MEMBER z)
    Q_PROPERTY(QColor color MEMBER color)

public:
    bool visible = false;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    bool selected = false;
    int z = 0;
    QColor color;

    friend bool operator==(const GardenBoardCan&, const GardenBoardCan&) = default;
};

} // namespace halcyonite::ui
