#pragma once
// The geometry of the garden board, the desktop in miniature: where each
// plant and the watering can sit on the board, their footprints, the insets
// that keep every footprint on the board, hit tests, and the stored
// positions a board point writes back.
//
// Stored positions run from -1.2 to 1.2 with (0, 0) the desktop's centre and
// y down; a stored value outside is read as the nearest bound. Footprints
// are the items' desktop sizes as fractions of the reference screen, scaled
// to the board. Values that are not finite (a scale, a position, a growth)
// count as their defaults, so no geometry here and no write it leads to is
// ever NaN.

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <span>
#include <vector>

#include "settings/GardenParameters.h"

namespace halcyonite::ui {

// What the board shows as selected: a plant by index, or the can.
struct GardenSelectionTarget {
    bool wateringCan = false;
    int plant = 0; // when not the can

    static GardenSelectionTarget plantAt(int index) { return {false, index}; }
    static GardenSelectionTarget can() { return {true, 0}; }
    friend bool operator==(const GardenSelectionTarget&, const GardenSelectionTarget&) = default;
};

class GardenBoardGeometry {
public:
    static constexpr float minPosition = -1.2f;
    static constexpr float maxPosition = 1.2f;
    static constexpr double itemBaseWidth = 76;
    static constexpr double itemBaseHeight = 92;
    static constexpr double wateringCanBaseSize = 98;
    static constexpr float maxLeafGrowthScale = 1.12f;
    // Position changes below this (stored units) are not written.
    static constexpr double positionEpsilon = 0.00025;

    GardenBoardGeometry(std::vector<GardenInstance> instances, GardenWateringCan can, int selectedIndex,
                        QSizeF referenceScreen);

    const std::vector<GardenInstance>& instances() const { return instances_; }
    const GardenWateringCan& wateringCan() const { return can_; }

    // Horizontal and vertical insets of the board in a view of `view`.
    QSizeF insets(QSizeF view) const;
    // The rectangle positions map into.
    QRectF boardRect(QSizeF view) const;

    QPointF plantCenter(int index, const QRectF& r) const;
    QPointF clampedPlantCenter(QPointF p, int index, const QRectF& r) const;
    // The stored position a plant centred at `center` gets; none for an
    // index outside the list or an empty rectangle.
    std::optional<QPointF> plantPositionFor(int index, QPointF center, const QRectF& r) const;
    double extraLeafHeight(int index) const;
    QRectF plantRect(int index, const QRectF& r) const;

    QPointF wateringCanCenter(const QRectF& r) const;
    QPointF clampedWateringCanCenter(QPointF p, const QRectF& r, double scale) const;
    QSizeF wateringCanSize() const;
    static QPointF normalizedPoint(QPointF p, const QRectF& r);
    std::optional<QPointF> wateringCanPositionFor(QPointF center, const QRectF& r) const;

    std::optional<int> plantIndexAt(QPointF p, const QRectF& r, bool preferUnselected) const;
    bool wateringCanContains(QPointF p, const QRectF& r, std::optional<QPointF> liveCenter) const;
    std::optional<GardenSelectionTarget> selectionTargetAt(QPointF p, const QRectF& r,
                                                           std::optional<QPointF> liveCenter) const;
    int clampedSelectedIndex() const;

    // Unit coordinate of a stored position and back.
    static double unit(float position);
    static float position(double unit);

    // The board's height for a plant list: 220 plus 112 per unit of the
    // largest scale above 1.
    static double boardHeight(std::span<const GardenInstance> instances);

private:
    static double plantScale(const GardenInstance& plant);
    double canScale() const;
    QSizeF plantSize(const GardenInstance& plant) const;
    QSizeF halfFootprint(QSizeF pointSize, const QRectF& r) const;
    bool validIndex(int index) const { return index >= 0 && std::size_t(index) < instances_.size(); }

    std::vector<GardenInstance> instances_;
    GardenWateringCan can_;
    int selectedIndex_ = 0;
    QSizeF reference_;
};

// The size of the desktop the board stands for: the largest width and the
// largest height among screens of positive size (taken independently), or
// 1920 by 1080 without one.
QSizeF gardenReferenceScreenSize(std::span<const QSizeF> screens);

} // namespace halcyonite::ui
