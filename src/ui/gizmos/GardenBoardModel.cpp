/*
 * Turns gestures on the garden board into selection changes and writes of the store's garden, and
 * builds the records the board draws. Geometry is rebuilt from the store on each read, while live
 * centres stand in for stored positions that a throttled drag has not written yet. Each gesture's
 * changed handler remembers a start and suppresses plant animations; its ended handler must follow
 * to clear that state and let them run again. Changes in the store return through onGardenChanged,
 * which brings the selection back in line. Growth from watering gathers in a pending value between
 * ticks and is flushed to the store at intervals.
 */
#include "ui/gizmos/GardenBoardModel.h"

#include "ui/gizmos/GardenBoardPicker.h"

#include <QGuiApplication>
#include <QColor>
#include <QScreen>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <vector>

#include "settings/EnumTable.h"
#include "settings/GardenPlantStyle.h"
#include "settings/SettingsStore.h"
#include "ui/controls/ModelProperty.h"

namespace halcyonite::ui {

namespace {

double steadySeconds()
{
    // A steady clock, so that setting the system time cannot stretch or shorten the commit and
    // growth intervals.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Dragging right or up enlarges: 100 pt multiplies the start by e^0.35.
double resizedScale(double start, double dx, double dy, double lo, double hi)
{
    // `dx` and `dy` are the whole movement since the start, so dragging back to the origin
    // restores the start scale. y grows downwards, hence the minus sign: 100 points down
    // multiplies by e^-0.35, about 0.70.
    return std::clamp(start * std::exp((dx - dy) * 0.0035), lo, hi);
}

// A style no plant has reads as the corgi, as the store reads it.
QString plantStyleName(const QString& raw)
{
    const std::string text = raw.toStdString();
    const std::string_view name = displayName(parseEnumOr(std::string_view(text), GardenPlantStyle::corgi));
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

} // namespace

QSizeF cachedGardenReferenceScreenSize()
{
    return GardenBoardPicker::referenceScreenSize();
}

GardenBoardModel::GardenBoardModel(QObject* parent)
    : QObject(parent), clock_(steadySeconds), referenceSize_(cachedGardenReferenceScreenSize)
{
    lastGrowthTickTime_ = now();
    // Folds four signals into one counter, so a reader of the plant and can records can watch
    // revisionChanged alone. An action that emits two of the signals raises the counter twice.
    const auto bump = [this] {
        ++revision_;
        emit revisionChanged();
    };
    for (auto signal : {&GardenBoardModel::geometryChanged, &GardenBoardModel::selectionChanged,
                        &GardenBoardModel::wateredPlantChanged, &GardenBoardModel::isWateringCanSelectedChanged})
        connect(this, signal, this, bump);
}

GardenBoardPlant GardenBoardModel::plantItem(int index) const
{
    const GardenBoardGeometry g = geometry();
    if (index < 0 || std::size_t(index) >= g.instances().size())
        return {};
    const QRectF b = g.boardRect(viewSize_);
    const bool dragging = activelyDraggingIndex_ == index;
    const QRectF box = g.plantRect(index, b);
    // Commits during a drag are throttled, so the stored centre lags; the live one keeps the plant
    // under the pointer. The size still comes from the stored scale.
    const QPointF c = dragging && liveDragCenter_ ? *liveDragCenter_ : box.center();
    const bool selected = !selection_.can && selection_.plant == index;
    const GardenInstance& plant = g.instances()[std::size_t(index)];
    const GardenParameters garden = this->garden();
    return {
        .x = c.x() - box.width() / 2,
        .y = c.y() - box.height() / 2,
        .width = box.width(),
        .height = box.height(),
        .extra = g.extraLeafHeight(index),
        .selected = selected,
        .watered = wateredIndex_ == index,
        .dragging = dragging,
        .z = dragging  ? 2000
            : selected ? 1000
                       : index,
        .vaseColor = QColor::fromRgbF(plant.vaseColorR, plant.vaseColorG, plant.vaseColorB),
        .style = plant.plantRawValue,
        .styleName = plantStyleName(plant.plantRawValue),
        .leafGrowthScale = double(plant.leafGrowthScale),
        .breezePower = double(garden.breezePower),
        .animationsEnabled = !garden.suppressPlantAnimations,
    };
}

GardenBoardCan GardenBoardModel::wateringCanItem() const
{
    const GardenBoardGeometry g = geometry();
    const QRectF b = g.boardRect(viewSize_);
    // The live centre is set by the can's drag and resize and cleared when they end; after that
    // the stored position shows again.
    const QPointF c = canLiveCenter_.value_or(g.wateringCanCenter(b));
    const QSizeF size = g.wateringCanSize();
    const GardenWateringCan& can = g.wateringCan();
    return {
        .visible = can.isVisible,
        .x = c.x() - size.width() / 2,
        .y = c.y() - size.height() / 2,
        .width = size.width(),
        .height = size.height(),
        .selected = canSelected_,
        .z = canSelected_ ? 4000 : 900,
        .color = QColor::fromRgbF(can.colorR, can.colorG, can.colorB),
    };
}

SettingsStore* GardenBoardModel::store() const
{
    return store_;
}

void GardenBoardModel::setStore(SettingsStore* store)
{
    if (!rebindStore(store_, store, this))
        return;
    if (store_) {
        connect(store_, &SettingsStore::gardenChanged, this, &GardenBoardModel::onGardenChanged);
        // Takes the new store's values as last seen, so its first change is compared with its own
        // garden and not with that of the store before it.
        const GardenParameters g = garden();
        lastSelectedIndex_ = g.selectedInstanceIndex;
        lastCanVisible_ = g.wateringCan.isVisible;
        lastPlantCount_ = g.instances.size();
    }
    emit storeChanged();
    emit geometryChanged();
}

void GardenBoardModel::setHeightHeld(bool held)
{
    // Repeating the same state does nothing, so a second hold cannot replace the height captured
    // by the first.
    if (held == heightHeld())
        return;
    if (held)
        heldHeight_ = boardHeight();
    else
        heldHeight_.reset();
    emit geometryChanged();
}

void GardenBoardModel::setViewSize(QSizeF size)
{
    updateProperty(this, viewSize_, size, &GardenBoardModel::geometryChanged);
}

void GardenBoardModel::setWateringCanSelected(bool selected)
{
    updateProperty(this, canSelected_, selected, &GardenBoardModel::isWateringCanSelectedChanged);
}

void GardenBoardModel::setSelectWateringCanRequestID(int id)
{
    if (updateProperty(this, requestID_, id, &GardenBoardModel::selectWateringCanRequestIDChanged))
        handleWateringCanRequest(id);
}

GardenParameters GardenBoardModel::garden() const
{
    // A copy: edits take effect when passed to writeGarden, and a copy kept across a write may be
    // out of date. Without a store the defaults are read and writes are dropped.
    return store_ ? store_->garden() : GardenParameters{};
}

void GardenBoardModel::writeGarden(const GardenParameters& value)
{
    if (store_)
        store_->setGarden(value);
}

GardenBoardGeometry GardenBoardModel::geometry() const
{
    const GardenParameters g = garden();
    // Nothing is cached, so call this again after a write that changes a scale, a position or the
    // can's visibility.
    return GardenBoardGeometry(g.instances, g.wateringCan, int(g.selectedInstanceIndex), referenceSize_());
}

QRectF GardenBoardModel::boardRect() const
{
    return geometry().boardRect(viewSize_);
}

int GardenBoardModel::selectedPlant() const
{
    return selection_.can ? -1 : selection_.plant;
}

// The observers of the store's garden: another selected plant, the can
// shown or hidden, a changed number of plants.
void GardenBoardModel::onGardenChanged()
{
    const GardenParameters g = garden();
    const bool indexChanged = lastSelectedIndex_ != g.selectedInstanceIndex;
    const bool visibilityChanged = lastCanVisible_ != g.wateringCan.isVisible;
    const bool countChanged = lastPlantCount_ != g.instances.size();
    // Stored before reacting, because syncSelection and wateringCanHidden may write the garden
    // themselves. If the store signals during such a write, the nested call must not see the same
    // change again.
    lastSelectedIndex_ = g.selectedInstanceIndex;
    lastCanVisible_ = g.wateringCan.isVisible;
    lastPlantCount_ = g.instances.size();
    if (indexChanged)
        syncSelection();
    if (visibilityChanged && !g.wateringCan.isVisible)
        wateringCanHidden();
    if (countChanged)
        syncSelection();
    emit geometryChanged();
}

void GardenBoardModel::setSelection(Selection selection)
{
    updateProperty(this, selection_, selection, &GardenBoardModel::selectionChanged);
}

void GardenBoardModel::selectPlant(int index)
{
    GardenParameters g = garden();
    if (index < 0 || std::size_t(index) >= g.instances.size())
        return;
    // Drag and resize handlers select the plant at each step; this test avoids a store write when
    // it is already selected.
    if (g.selectedInstanceIndex != index) {
        g.selectedInstanceIndex = index;
        writeGarden(g);
    }
    setWateringCanSelected(false);
    setSelection({false, index});
}

// canSelected_ and selection_ describe the same choice, so both are set together here, as they are
// in selectPlant.
void GardenBoardModel::selectWateringCan()
{
    setWateringCanSelected(true);
    setSelection({true, 0});
}

void GardenBoardModel::syncSelection()
{
    // Writes the index back once it no longer fits: with three plants left, a stored 5 becomes 2.
    const int k = geometry().clampedSelectedIndex();
    GardenParameters g = garden();
    if (g.selectedInstanceIndex != k) {
        g.selectedInstanceIndex = k;
        writeGarden(g);
    }
    // A visible can keeps the selection even when the selected plant index changes; a hidden one
    // gives it up to the plant.
    if (selection_.can && g.wateringCan.isVisible) {
        setWateringCanSelected(true);
        return;
    }
    setWateringCanSelected(false);
    setSelection({false, k});
}

void GardenBoardModel::setSuppressAnimations(bool suppress)
{
    GardenParameters g = garden();
    // Gesture handlers call this at each step, so an unchanged flag must not cost a store write.
    if (g.suppressPlantAnimations == suppress)
        return;
    g.suppressPlantAnimations = suppress;
    writeGarden(g);
}

void GardenBoardModel::commitPlantPosition(int index, QPointF center, bool force)
{
    const QRectF b = boardRect();
    const auto position = geometry().plantPositionFor(index, center, b);
    if (!position)
        return;
    GardenParameters g = garden();
    // No range check is needed: plantPositionFor returned a position, which it does for valid
    // indices alone.
    GardenInstance& plant = g.instances[std::size_t(index)];
    const float newX = float(position->x()), newY = float(position->y());
    // The threshold of 0.00025 is about 0.05 points on a board 480 wide. Both axes must be below
    // it to skip the write; `force` writes regardless, so the end of a gesture is recorded
    // exactly.
    if (!force && std::fabs(plant.positionX - newX) < GardenBoardGeometry::positionEpsilon
        && std::fabs(plant.positionY - newY) < GardenBoardGeometry::positionEpsilon)
        return;
    plant.positionX = newX;
    writeGarden(g);
    // Read again, so that whatever reacted to the x write is kept and not overwritten with the
    // older copy.
    g = garden();
    g.instances[std::size_t(index)].positionY = newY;
    writeGarden(g);
}

void GardenBoardModel::commitWateringCanPosition(QPointF center, bool force)
{
    const QRectF b = boardRect();
    const auto position = geometry().wateringCanPositionFor(center, b);
    if (!position)
        return;
    GardenParameters g = garden();
    const float newX = float(position->x()), newY = float(position->y());
    const double t = now();
    // The can's throttle sits here, while a plant's is in plantDragChanged. A forced commit
    // bypasses both the interval and the threshold.
    if (!force) {
        if (t - lastWateringCanCommitTime_ < wateringCanCommitInterval)
            return;
        if (std::fabs(g.wateringCan.positionX - newX) < GardenBoardGeometry::positionEpsilon
            && std::fabs(g.wateringCan.positionY - newY) < GardenBoardGeometry::positionEpsilon)
            return;
    }
    writeWateringCanPosition(*position);
    // Reached after a write alone, so a step skipped as too small does not restart the interval
    // and the next larger one can be stored at once.
    lastWateringCanCommitTime_ = t;
}

// x, then y: two writes of the can, as a drag's commit makes them.
void GardenBoardModel::writeWateringCanPosition(QPointF position)
{
    GardenParameters g = garden();
    g.wateringCan.positionX = float(position.x());
    writeGarden(g);
    g = garden();
    g.wateringCan.positionY = float(position.y());
    writeGarden(g);
}

void GardenBoardModel::boardTap(double x, double y, double translationLength)
{
    // A movement of 3 or more counts as a drag and not a tap, and taps are ignored while a plant
    // is being dragged.
    if (translationLength >= 3 || activelyDraggingIndex_)
        return;
    const GardenBoardGeometry g = geometry();
    const auto target = g.selectionTargetAt({x, y}, g.boardRect(viewSize_), canLiveCenter_);
    if (!target) {
        // A tap on an empty spot deselects the can in favour of the current plant; a selected
        // plant stays selected.
        if (canSelected_) {
            setWateringCanSelected(false);
            setSelection({false, g.clampedSelectedIndex()});
        }
        return;
    }
    if (target->wateringCan)
        selectWateringCan();
    else
        selectPlant(target->plant);
}

void GardenBoardModel::plantDragChanged(int index, double dx, double dy)
{
    // One plant is dragged at a time; steps for another index are ignored until that drag ends.
    if (activelyDraggingIndex_ && *activelyDraggingIndex_ != index)
        return;
    selectPlant(index);
    if (!activelyDraggingIndex_) {
        activelyDraggingIndex_ = index;
        setSuppressAnimations(true);
    }
    const GardenBoardGeometry g = geometry();
    const QRectF b = g.boardRect(viewSize_);
    // The start is fixed at the first step because `dx` and `dy` count from there. From x = 100,
    // offsets of 10 and then 25 give 110 and 125; adding to the live centre would give 135.
    const QPointF start = dragStartCenter_.value_or(g.plantCenter(index, b));
    dragStartCenter_ = start;
    const QPointF live = g.clampedPlantCenter(start + QPointF(dx, dy), index, b);
    liveDragCenter_ = live;
    const double t = now();
    // Limits how often the store is written during a drag. The live centre is updated at each step
    // regardless, and plantDragEnded stores the last one.
    if (t - lastDragCommitTime_ >= dragCommitInterval) {
        lastDragCommitTime_ = t;
        commitPlantPosition(index, live, false);
    }
    emit geometryChanged();
}

void GardenBoardModel::plantDragEnded(int index)
{
    if (activelyDraggingIndex_ && *activelyDraggingIndex_ != index)
        return;
    selectPlant(index);
    const QPointF final = liveDragCenter_.value_or(geometry().plantCenter(index, boardRect()));
    // Forced, since the throttle may have skipped the last step. It comes before the live centre
    // is reset, so a redraw triggered by the write does not fall back to an older stored position.
    commitPlantPosition(index, final, true);
    dragStartCenter_.reset();
    liveDragCenter_.reset();
    lastDragCommitTime_ = 0;
    activelyDraggingIndex_.reset();
    setSuppressAnimations(false);
    emit geometryChanged();
}

void GardenBoardModel::plantResizeChanged(int index, double dx, double dy)
{
    selectPlant(index);
    setSuppressAnimations(true);
    GardenParameters g = garden();
    if (index < 0 || std::size_t(index) >= g.instances.size())
        return;
    GardenInstance& plant = g.instances[std::size_t(index)];
    const float current = std::isfinite(plant.scale) ? plant.scale : GardenInstance{}.scale;
    // try_emplace keeps the scale of the first step and returns it on later ones. From 1.0, 100
    // points right gives about 1.42; 200 points gives e^0.7, about 2.01, which is limited to 1.8.
    const double start = resizeStartScaleByIndex_.try_emplace(index, double(current)).first->second;
    plant.scale = float(resizedScale(start, dx, dy, 0.55, 1.8));
    writeGarden(g);
    // A new scale changes the footprint and possibly the insets, so the centre is derived again
    // from fresh geometry and stored. A plant growing at the edge is thereby moved inwards.
    commitPlantPosition(index, geometry().plantCenter(index, boardRect()), true);
}

void GardenBoardModel::plantResizeEnded(int index)
{
    // Without this the next resize of the same index would begin from the old start scale.
    resizeStartScaleByIndex_.erase(index);
    setSuppressAnimations(false);
}

void GardenBoardModel::deletePlant(int index)
{
    GardenParameters g = garden();
    if (index < 0 || std::size_t(index) >= g.instances.size())
        return;
    g.instances.erase(g.instances.begin() + index);
    // The count observer runs once the handler is done; writing the list
    // and the index together keeps them consistent for the desktop too.
    if (g.instances.empty()) {
        // Deleting the last plant brings back the default list, with its first plant selected.
        g.instances = defaultGardenInstances();
        g.selectedInstanceIndex = 0;
    } else {
        // Keeps the index inside the shorter list: with three plants and 2 selected, a deletion
        // leaves two and selects 1.
        g.selectedInstanceIndex = std::min<std::int64_t>(std::int64_t(g.instances.size()) - 1, g.selectedInstanceIndex);
    }
    writeGarden(g);
    setSelection({false, int(garden().selectedInstanceIndex)});
}

void GardenBoardModel::wateringCanDragChanged(double dx, double dy)
{
    selectWateringCan();
    setSuppressAnimations(true);
    const GardenBoardGeometry g = geometry();
    const QRectF b = g.boardRect(viewSize_);
    // As with plants, offsets are added to the centre of the first step and not to the live one.
    const QPointF start = canDragStart_.value_or(g.wateringCanCenter(b));
    canDragStart_ = start;
    const QPointF live = g.clampedWateringCanCenter(start + QPointF(dx, dy), b, g.wateringCan().scale);
    canLiveCenter_ = live;
    // Unforced, so most of the throttling happens inside the commit; the can is still drawn at the
    // live centre set just above.
    commitWateringCanPosition(live, false);
    emit geometryChanged();
}

void GardenBoardModel::wateringCanDragEnded()
{
    const GardenBoardGeometry g = geometry();
    const QRectF b = g.boardRect(viewSize_);
    const QPointF c =
        g.clampedWateringCanCenter(canLiveCenter_.value_or(g.wateringCanCenter(b)), b, g.wateringCan().scale);
    // Commits while the live centre is still set: the position is written as x and then y, and a
    // redraw between the two would otherwise show the can half moved.
    commitWateringCanPosition(c, true);
    canLiveCenter_.reset();
    canDragStart_.reset();
    // Clears the throttle's memory, so the next drag does not have to wait for an interval begun
    // in this one.
    lastWateringCanCommitTime_ = 0;
    setSuppressAnimations(false);
    emit geometryChanged();
}

void GardenBoardModel::wateringCanResizeChanged(double dx, double dy)
{
    selectWateringCan();
    setSuppressAnimations(true);
    GardenParameters g = garden();
    const float current = std::isfinite(g.wateringCan.scale) ? g.wateringCan.scale : GardenWateringCan{}.scale;
    const double start = canResizeStartScale_.value_or(double(current));
    canResizeStartScale_ = start;
    const double scale = resizedScale(start, dx, dy, 0.75, 1.8);
    g.wateringCan.scale = float(scale);
    // The scale goes first because the geometry below is rebuilt from the store and needs the new
    // size for its insets and footprint.
    writeGarden(g);
    const GardenBoardGeometry geo = geometry();
    const QRectF b = geo.boardRect(viewSize_);
    const QPointF c = geo.clampedWateringCanCenter(canLiveCenter_.value_or(geo.wateringCanCenter(b)), b, scale);
    // Written directly and not through the throttled commit, so the stored position fits the new
    // footprint at each step.
    if (const auto position = geo.wateringCanPositionFor(c, b))
        writeWateringCanPosition(*position);
    canLiveCenter_ = c;
    emit geometryChanged();
}

void GardenBoardModel::wateringCanResizeEnded()
{
    canResizeStartScale_.reset();
    // The live centre equals the stored position now; keeping it would
    // leave the can drawn and hit at this point after a scene or a reset
    // moves it.
    canLiveCenter_.reset();
    setSuppressAnimations(false);
    emit geometryChanged();
}

void GardenBoardModel::hideWateringCan()
{
    // Growth not yet stored is written before the can disappears, so it is not lost.
    flushWatering();
    GardenParameters g = garden();
    g.wateringCan.isVisible = false;
    writeGarden(g);
    setSelection({false, geometry().clampedSelectedIndex()});
    // Drops what an unfinished drag or resize of the can left behind; otherwise the can would
    // reappear at an old live centre or resize from an old scale.
    canLiveCenter_.reset();
    canDragStart_.reset();
    canResizeStartScale_.reset();
    // Read again, because hiding the can may have caused further writes through onGardenChanged.
    g = garden();
    g.suppressPlantAnimations = false;
    writeGarden(g);
}

void GardenBoardModel::wateringCanHidden()
{
    flushWatering();
    // Cleared after the flush, so no plant stays marked as watered under a hidden can.
    setWatered(std::nullopt);
    lastGrowthTickTime_ = now();
    syncSelection();
}

void GardenBoardModel::handleWateringCanRequest(int id)
{
    // An id is acted on once; asking again needs a different id.
    if (id == lastHandledRequestID_)
        return;
    lastHandledRequestID_ = id;
    GardenParameters g = garden();
    if (!g.wateringCan.isVisible) {
        g.wateringCan.isVisible = true;
        // Visibility is written before the geometry is built, because a visible can counts towards
        // the insets. The position stored next is then clamped for the board as it will be shown.
        writeGarden(g);
        const GardenBoardGeometry geo = geometry();
        const QRectF b = geo.boardRect(viewSize_);
        if (const auto position = geo.wateringCanPositionFor(geo.wateringCanCenter(b), b))
            writeWateringCanPosition(*position);
        canLiveCenter_.reset();
        canDragStart_.reset();
        canResizeStartScale_.reset();
        lastWateringCanCommitTime_ = 0;
    }
    // Runs for a can that was already visible too, so a request selects it in both cases.
    selectWateringCan();
}

void GardenBoardModel::boardAppeared()
{
    // Marks a request made before the board appeared as handled, so that opening the board does
    // not select the can.
    lastHandledRequestID_ = requestID_;
    setWatered(std::nullopt);
    lastGrowthTickTime_ = now();
    syncSelection();
}

void GardenBoardModel::setWatered(std::optional<int> index)
{
    updateProperty(this, wateredIndex_, index, &GardenBoardModel::wateredPlantChanged);
}

void GardenBoardModel::flushWatering()
{
    if (!pendingGrowth_)
        return;
    const auto [index, leaf] = *pendingGrowth_;
    // Emptied before the write: if the write leads back here through wateringCanHidden, the nested
    // call finds nothing to flush.
    pendingGrowth_.reset();
    GardenParameters g = garden();
    // The plant may have been removed since the growth was gathered; its growth is then dropped.
    if (index < 0 || std::size_t(index) >= g.instances.size())
        return;
    g.instances[std::size_t(index)].leafGrowthScale = leaf;
    writeGarden(g);
    lastGrowthCommitTime_ = now();
}

void GardenBoardModel::advanceWateringGrowth()
{
    const double t = now();
    // Caps a tick at a quarter of a second, so a pause of 5 seconds between ticks adds no more
    // growth than one of 0.25.
    const float dt = float(std::clamp(t - lastGrowthTickTime_, 0.0, 0.25));
    lastGrowthTickTime_ = t;
    if (dt == 0)
        return;
    const GardenBoardGeometry g = geometry();
    if (!g.wateringCan().isVisible) {
        flushWatering();
        setWatered(std::nullopt);
        return;
    }
    const QRectF b = g.boardRect(viewSize_);
    const QPointF p = canLiveCenter_.value_or(g.wateringCanCenter(b));
    // The can waters the plant under its centre; where plants overlap, the highest index gets it,
    // whichever is selected.
    const std::optional<int> index = g.plantIndexAt(p, b, false);
    // The pending value belongs to a single plant, so it is stored before the can moves on to
    // another or to an empty spot.
    if (!index || (pendingGrowth_ && pendingGrowth_->first != *index))
        flushWatering();
    setWatered(index);
    if (!index)
        return;
    const float stored = g.instances()[std::size_t(*index)].leafGrowthScale;
    // Continues from the pending value, because the store does not yet hold growth gathered since
    // the last flush.
    const float leaf = pendingGrowth_ ? pendingGrowth_->second : stored;
    const float settingsRate = garden().wateringGrowthRate;
    const float rate =
        std::clamp(std::isfinite(settingsRate) ? settingsRate : GardenParameters{}.wateringGrowthRate, 0.01f, 0.2f);
    // At a rate of 0.1, a tick of 0.25 seconds takes 1.0 to 1.025. Growth below 0.7 jumps up to
    // it, and a value above 1.12 is brought down to that cap.
    const float target = std::min(std::max(leaf + rate * dt, 0.7f), GardenBoardGeometry::maxLeafGrowthScale);
    // At the cap the target equals the current growth, so nothing new becomes pending and the
    // writes stop.
    if (std::fabs(leaf - target) > 0.0002f)
        pendingGrowth_ = std::pair(*index, target);
    // The first growth is stored at once, as no commit time exists yet; later ones for the same
    // plant wait for the interval.
    if (pendingGrowth_ && (!lastGrowthCommitTime_ || t - *lastGrowthCommitTime_ >= growthCommitInterval_))
        flushWatering();
}

} // namespace halcyonite::ui
