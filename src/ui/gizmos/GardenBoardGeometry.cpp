/*
 * Converts stored garden positions into places on the board and back again. A view size gives
 * insets, the insets give the board rectangle, and that rectangle is passed as `r` to the centre,
 * hit-test and write-back methods, so one operation must use the same rectangle throughout. The
 * constructor replaces non-finite numbers first, because the clamps further on would let a NaN in
 * a record through. An object is a snapshot of one garden: after a write to the garden, build a
 * new one.
 */
#include "ui/gizmos/GardenBoardGeometry.h"

#include "ui/gizmos/GardenBoardPicker.h"

#include <algorithm>
#include <cmath>

namespace halcyonite::ui {

namespace {

float finiteOr(float value, float fallback)
{
    return std::isfinite(value) ? value : fallback;
}

// Repairs just the numbers the geometry computes with; the style and colours pass through as they
// were stored.
GardenInstance sanitised(GardenInstance plant)
{
    const GardenInstance defaults;
    plant.positionX = finiteOr(plant.positionX, defaults.positionX);
    plant.positionY = finiteOr(plant.positionY, defaults.positionY);
    plant.scale = finiteOr(plant.scale, defaults.scale);
    plant.leafGrowthScale = finiteOr(plant.leafGrowthScale, defaults.leafGrowthScale);
    return plant;
}

GardenWateringCan sanitised(GardenWateringCan can)
{
    const GardenWateringCan defaults;
    can.positionX = finiteOr(can.positionX, defaults.positionX);
    can.positionY = finiteOr(can.positionY, defaults.positionY);
    can.scale = finiteOr(can.scale, defaults.scale);
    return can;
}

bool hasArea(const QRectF& r)
{
    return r.width() > 0 && r.height() > 0;
}

// Half-open: the right and bottom edges are outside.
bool containsHalfOpen(const QRectF& r, QPointF p)
{
    return p.x() >= r.left() && p.x() < r.right() && p.y() >= r.top() && p.y() < r.bottom();
}

} // namespace

GardenBoardGeometry::GardenBoardGeometry(std::vector<GardenInstance> instances, GardenWateringCan can,
                                         int selectedIndex, QSizeF referenceScreen)
    : can_(sanitised(can)), selectedIndex_(selectedIndex), reference_(referenceScreen)
{
    instances_.reserve(instances.size());
    for (GardenInstance& plant : instances)
        instances_.push_back(sanitised(std::move(plant)));
}

double GardenBoardGeometry::unit(float position)
{
    // Maps -1.2 to about 0, 0 to 0.5 and 1.2 to about 1. The bounds are floats, so the ends can
    // miss 0 and 1 by a tiny amount.
    return (double(std::clamp(position, minPosition, maxPosition)) + 1.2) / 2.4;
}

float GardenBoardGeometry::position(double unit)
{
    // Inverse of unit(): 0.75 gives 0.6. There is no clamp here, so the callers keep `unit` within
    // 0...1.
    return minPosition + (maxPosition - minPosition) * float(unit);
}

double GardenBoardGeometry::plantScale(const GardenInstance& plant)
{
    // A stored scale of 3 counts as 1.8, which makes the plant 136.8 wide.
    return std::clamp(double(plant.scale), 0.55, 1.8);
}

double GardenBoardGeometry::canScale() const
{
    return std::clamp(double(can_.scale), 0.75, 1.8);
}

QSizeF GardenBoardGeometry::plantSize(const GardenInstance& plant) const
{
    const double s = plantScale(plant);
    return {itemBaseWidth * s, itemBaseHeight * s};
}

QSizeF GardenBoardGeometry::wateringCanSize() const
{
    const double c = canScale();
    return {wateringCanBaseSize * c, wateringCanBaseSize * c};
}

QSizeF GardenBoardGeometry::halfFootprint(QSizeF pointSize, const QRectF& r) const
{
    // The item's share of the reference screen, applied to `r`: an item 76 wide on a 1920 screen
    // takes 19 of a 480-wide board, so its half is 9.5. The lower limit of 1 prevents a division
    // by zero for an empty reference size.
    const double fx = pointSize.width() / std::max(reference_.width(), 1.0);
    const double fy = pointSize.height() / std::max(reference_.height(), 1.0);
    return {fx * r.width() / 2, fy * r.height() / 2};
}

QSizeF GardenBoardGeometry::insets(QSizeF view) const
{
    if (view.width() <= 0 || view.height() <= 0)
        return {0, 0};
    const QRectF v(QPointF(0, 0), view);
    double ix = 0, iy = 0;
    // Items are drawn at full size but kept inside by their smaller footprint, so a box can stick
    // out by the difference of the halves. In a view 480 wide with a 1920 reference, a plant 76
    // wide needs 38 - 9.5 = 28.5. The largest need of all items wins.
    const auto widen = [&](QSizeF size) {
        const QSizeF half = halfFootprint(size, v);
        ix = std::max(ix, std::max(0.0, size.width() / 2 - half.width()));
        iy = std::max(iy, std::max(0.0, size.height() / 2 - half.height()));
    };
    // An empty garden still reserves the room of a default plant.
    if (instances_.empty())
        widen(plantSize(GardenInstance{}));
    for (const GardenInstance& plant : instances_)
        widen(plantSize(plant));
    // Showing or hiding the can may change the insets, and with them the centre of each plant in
    // the same view.
    if (can_.isVisible)
        widen(wateringCanSize());
    return {ix, std::max(ix, iy)};
}

QRectF GardenBoardGeometry::boardRect(QSizeF view) const
{
    // In a view smaller than twice the insets the result has no positive area; the conversions
    // test for that with hasArea before they divide.
    const QSizeF inset = insets(view);
    return QRectF(QPointF(0, 0), view).adjusted(inset.width(), inset.height(), -inset.width(), -inset.height());
}

QPointF GardenBoardGeometry::plantCenter(int index, const QRectF& r) const
{
    if (!hasArea(r) || !validIndex(index))
        return r.center();
    const GardenInstance& plant = instances_[std::size_t(index)];
    const QSizeF half = halfFootprint(plantSize(plant), r);
    const double ax = half.width() / r.width(), ay = half.height() / r.height();
    // The footprint's half is kept inside as a fraction of the board. For an item wider than the
    // reference screen `ax` exceeds 0.5 and the bounds cross; this nesting then yields 1 - ax,
    // where std::clamp would be undefined.
    return {r.left() + r.width() * std::min(1 - ax, std::max(ax, unit(plant.positionX))),
            r.top() + r.height() * std::min(1 - ay, std::max(ay, unit(plant.positionY)))};
}

QPointF GardenBoardGeometry::clampedPlantCenter(QPointF p, int index, const QRectF& r) const
{
    if (!validIndex(index))
        return p;
    const QSizeF half = halfFootprint(plantSize(instances_[std::size_t(index)]), r);
    // The argument order matters: std::max returns its first argument when the second is NaN, so a
    // NaN coordinate ends at the left or top bound and does not reach a stored position.
    return {std::min(r.right() - half.width(), std::max(r.left() + half.width(), p.x())),
            std::min(r.bottom() - half.height(), std::max(r.top() + half.height(), p.y()))};
}

std::optional<QPointF> GardenBoardGeometry::plantPositionFor(int index, QPointF center, const QRectF& r) const
{
    if (!validIndex(index) || !hasArea(r))
        return std::nullopt;
    // Clamps in board points, then again as fractions, which absorbs rounding. On a board from 0
    // to 480, a centre at x = 360 is 0.75 of the width and is stored as 0.6.
    const QPointF p = clampedPlantCenter(center, index, r);
    const QSizeF half = halfFootprint(plantSize(instances_[std::size_t(index)]), r);
    const double ax = half.width() / r.width(), ay = half.height() / r.height();
    const double ux = std::min(1 - ax, std::max(ax, (p.x() - r.left()) / r.width()));
    const double uy = std::min(1 - ay, std::max(ay, (p.y() - r.top()) / r.height()));
    return QPointF(double(position(ux)), double(position(uy)));
}

double GardenBoardGeometry::extraLeafHeight(int index) const
{
    if (!validIndex(index))
        return 0;
    const GardenInstance& plant = instances_[std::size_t(index)];
    // Growth up to 1 adds no height. At scale 1 the cap of 1.12 gives 0.12 * 92 * 0.5833, about
    // 6.44 points.
    const double g = std::min(double(plant.leafGrowthScale), double(maxLeafGrowthScale));
    return g > 1 ? (g - 1) * itemBaseHeight * plantScale(plant) * 0.5833333333333334 : 0;
}

QRectF GardenBoardGeometry::plantRect(int index, const QRectF& r) const
{
    // The empty rectangle contains no point in the half-open test, so a bad index cannot be hit.
    if (!validIndex(index))
        return {};
    const QPointF c = plantCenter(index, r);
    const QSizeF size = plantSize(instances_[std::size_t(index)]);
    return {c.x() - size.width() / 2, c.y() - size.height() / 2, size.width(), size.height()};
}

QPointF GardenBoardGeometry::clampedWateringCanCenter(QPointF p, const QRectF& r, double scale) const
{
    // The scale comes from the caller and has not passed through sanitised(), so it is checked
    // here: std::clamp would hand a NaN back.
    const double c = std::clamp(std::isfinite(scale) ? scale : double(GardenWateringCan{}.scale), 0.75, 1.8);
    const QSizeF half = halfFootprint({wateringCanBaseSize * c, wateringCanBaseSize * c}, r);
    return {std::min(r.right() - half.width(), std::max(r.left() + half.width(), p.x())),
            std::min(r.bottom() - half.height(), std::max(r.top() + half.height(), p.y()))};
}

QPointF GardenBoardGeometry::wateringCanCenter(const QRectF& r) const
{
    const QPointF p0(r.left() + r.width() * unit(can_.positionX), r.top() + r.height() * unit(can_.positionY));
    return clampedWateringCanCenter(p0, r, can_.scale);
}

QPointF GardenBoardGeometry::normalizedPoint(QPointF p, const QRectF& r)
{
    if (!hasArea(r))
        return {0.84, 0.18};
    return {std::clamp((p.x() - r.left()) / r.width(), 0.0, 1.0), std::clamp((p.y() - r.top()) / r.height(), 0.0, 1.0)};
}

std::optional<QPointF> GardenBoardGeometry::wateringCanPositionFor(QPointF center, const QRectF& r) const
{
    // Tested before normalizedPoint, whose fixed answer for an empty rectangle would otherwise be
    // stored as a real position.
    if (!hasArea(r))
        return std::nullopt;
    // This pins the point to the board's edges but ignores the can's footprint; callers pass a
    // centre that clampedWateringCanCenter has already limited.
    const QPointF n = normalizedPoint(center, r);
    return QPointF(double(position(n.x())), double(position(n.y())));
}

std::optional<int> GardenBoardGeometry::plantIndexAt(QPointF p, const QRectF& r, bool preferUnselected) const
{
    std::vector<int> hits;
    // Collected from the last index down, so the front hit is the highest index under the point.
    for (int i = int(instances_.size()) - 1; i >= 0; --i) {
        if (containsHalfOpen(plantRect(i, r), p))
            hits.push_back(i);
    }
    if (hits.empty())
        return std::nullopt;
    // With plants 3 and 1 under the point and 3 selected, the preference gives 1, so a repeated
    // tap reaches a covered plant. With 1 selected the answer stays 3.
    if (hits.size() == 1 || !preferUnselected || hits.front() != selectedIndex_)
        return hits.front();
    const auto other = std::find_if(hits.begin(), hits.end(), [&](int i) { return i != selectedIndex_; });
    // Safe to dereference: there are at least two hits with distinct indices, so one of them
    // differs from the selected index.
    return *other;
}

bool GardenBoardGeometry::wateringCanContains(QPointF p, const QRectF& r, std::optional<QPointF> liveCenter) const
{
    // During a gesture the stored position can lag behind, so a live centre takes precedence over
    // it.
    const QPointF c = liveCenter.value_or(wateringCanCenter(r));
    const QSizeF size = wateringCanSize();
    return containsHalfOpen(QRectF(c.x() - size.width() / 2, c.y() - size.height() / 2, size.width(), size.height()),
                            p);
}

std::optional<GardenSelectionTarget> GardenBoardGeometry::selectionTargetAt(QPointF p, const QRectF& r,
                                                                            std::optional<QPointF> liveCenter) const
{
    // Plants are tested before the can: where both lie under the point, the plant is chosen.
    if (const auto index = plantIndexAt(p, r, instances_.size() >= 2))
        return GardenSelectionTarget::plantAt(*index);
    if (can_.isVisible && wateringCanContains(p, r, liveCenter))
        return GardenSelectionTarget::can();
    return std::nullopt;
}

int GardenBoardGeometry::clampedSelectedIndex() const
{
    // Index 5 among three plants becomes 2 and -1 becomes 0. An empty garden also gives 0, which
    // is then not a valid plant index.
    const int n = int(instances_.size());
    return std::min(std::max(n, 1) - 1, std::max(selectedIndex_, 0));
}

double GardenBoardGeometry::boardHeight(std::span<const GardenInstance> instances)
{
    return GardenBoardPicker::boardHeight(instances);
}

QSizeF gardenReferenceScreenSize(std::span<const QSizeF> screens)
{
    return GardenBoardPicker::largestScreenSize(screens);
}

} // namespace halcyonite::ui
