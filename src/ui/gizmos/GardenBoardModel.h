#pragma once
// The garden board's behaviour: selection, moving, resizing and deleting
// plants, moving, resizing and hiding the watering can, and watering the
// plant under the can. It owns no garden data: every change is a write of
// the store's garden record, so the panel and the desktop garden follow.
// Points are board points (the view's own coordinates); the board
// rectangle is GardenBoardGeometry's for the current view size.
//
// Time comes from an injectable monotonic clock (seconds), so throttles and
// growth keep working when the wall clock is set back. Watering accumulates
// its growth and writes the store at most every `growthCommitInterval` and
// when watering stops; the end value is the one per-tick writes would reach.

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <map>
#include <optional>

#include "settings/GardenParameters.h"
#include "ui/gizmos/GardenBoardGeometry.h"
#include "ui/gizmos/GardenBoardItems.h"

namespace halcyonite {
class SettingsStore;
}

namespace halcyonite::ui {

class GardenBoardModel : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("settings/SettingsStore.h")
    QML_ELEMENT
    Q_PROPERTY(halcyonite::SettingsStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QSizeF viewSize READ viewSize WRITE setViewSize NOTIFY geometryChanged)
    Q_PROPERTY(bool isWateringCanSelected READ isWateringCanSelected WRITE setWateringCanSelected NOTIFY
                   isWateringCanSelectedChanged)
    Q_PROPERTY(int selectWateringCanRequestID READ selectWateringCanRequestID WRITE setSelectWateringCanRequestID NOTIFY
                   selectWateringCanRequestIDChanged)
    Q_PROPERTY(double growthCommitInterval MEMBER growthCommitInterval_ NOTIFY growthCommitIntervalChanged)
    Q_PROPERTY(QRectF boardRect READ boardRect NOTIFY geometryChanged)
    Q_PROPERTY(int selectedPlant READ selectedPlant NOTIFY selectionChanged)
    Q_PROPERTY(int wateredPlant READ wateredPlant NOTIFY wateredPlantChanged)
    // What the view draws; `revision` changes whenever any of it may have.
    Q_PROPERTY(int plantCount READ plantCount NOTIFY geometryChanged)
    // The height the garden panel gives the board: room for the largest plant.
    // While heightHeld (a pointer is down in the panel: a plant's size being
    // dragged on its slider or on the board) it stays what it was when the
    // hold began, so nothing below the board moves away from the pointer;
    // it follows the plants again when the hold ends.
    Q_PROPERTY(double boardHeight READ boardHeight NOTIFY geometryChanged)
    Q_PROPERTY(bool heightHeld READ heightHeld WRITE setHeightHeld NOTIFY geometryChanged)
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)

public:
    using Clock = std::function<double()>;
    static constexpr double dragCommitInterval = 1.0 / 120.0;
    static constexpr double wateringCanCommitInterval = 1.0 / 120.0;
    static constexpr double tickInterval = 0.05;

    explicit GardenBoardModel(QObject* parent = nullptr);

    SettingsStore* store() const;
    void setStore(SettingsStore* store);
    QSizeF viewSize() const { return viewSize_; }
    void setViewSize(QSizeF size);
    bool isWateringCanSelected() const { return canSelected_; }
    void setWateringCanSelected(bool selected);
    int selectWateringCanRequestID() const { return requestID_; }
    void setSelectWateringCanRequestID(int id);

    void setClock(Clock clock) { clock_ = std::move(clock); }
    void setReferenceScreenSize(std::function<QSizeF()> size) { referenceSize_ = std::move(size); }

    GardenBoardGeometry geometry() const;
    QRectF boardRect() const;
    // -1 while the can is the selection.
    int selectedPlant() const;
    int wateredPlant() const { return wateredIndex_.value_or(-1); }
    std::optional<QPointF> wateringCanLiveCenter() const { return canLiveCenter_; }
    std::optional<QPointF> liveDragCenter() const { return liveDragCenter_; }

    int plantCount() const { return int(garden().instances.size()); }
    double boardHeight() const
    {
        return heldHeight_ ? *heldHeight_ : GardenBoardGeometry::boardHeight(garden().instances);
    }
    bool heightHeld() const { return heldHeight_.has_value(); }
    void setHeightHeld(bool held);
    int revision() const { return revision_; }
    // Plant i as drawn; the empty record outside the garden.
    Q_INVOKABLE halcyonite::ui::GardenBoardPlant plantItem(int index) const;
    // The can as drawn.
    Q_INVOKABLE halcyonite::ui::GardenBoardCan wateringCanItem() const;

    Q_INVOKABLE void boardTap(double x, double y, double translationLength);
    Q_INVOKABLE void plantDragChanged(int index, double dx, double dy);
    Q_INVOKABLE void plantDragEnded(int index);
    Q_INVOKABLE void plantResizeChanged(int index, double dx, double dy);
    Q_INVOKABLE void plantResizeEnded(int index);
    Q_INVOKABLE void deletePlant(int index);
    Q_INVOKABLE void wateringCanDragChanged(double dx, double dy);
    Q_INVOKABLE void wateringCanDragEnded();
    Q_INVOKABLE void wateringCanResizeChanged(double dx, double dy);
    Q_INVOKABLE void wateringCanResizeEnded();
    Q_INVOKABLE void hideWateringCan();
    // One tick of the watering clock.
    Q_INVOKABLE void advanceWateringGrowth();
    Q_INVOKABLE void boardAppeared();
    // Writes watering growth not yet in the store (the board going away).
    Q_INVOKABLE void flushWatering();

signals:
    void storeChanged();
    void geometryChanged();
    void isWateringCanSelectedChanged();
    void selectWateringCanRequestIDChanged();
    void growthCommitIntervalChanged();
    void selectionChanged();
    void wateredPlantChanged();
    void revisionChanged();

private:
    struct Selection {
        bool can = false;
        int plant = 0;
        friend bool operator==(const Selection&, const Selection&) = default;
    };

    GardenParameters garden() const;
    void writeGarden(const GardenParameters& garden);
    void onGardenChanged();
    void selectPlant(int index);
    void selectWateringCan();
    void syncSelection();
    void setSelection(Selection selection);
    void setSuppressAnimations(bool suppress);
    void commitPlantPosition(int index, QPointF center, bool force);
    void commitWateringCanPosition(QPointF center, bool force);
    void writeWateringCanPosition(QPointF position);
    void handleWateringCanRequest(int id);
    void wateringCanHidden();
    void setWatered(std::optional<int> index);
    double now() const { return clock_(); }

    QPointer<SettingsStore> store_;
    QSizeF viewSize_;
    std::optional<double> heldHeight_;
    bool canSelected_ = false;
    int requestID_ = 0;
    int revision_ = 0;
    double growthCommitInterval_ = 0.25;
    Clock clock_;
    std::function<QSizeF()> referenceSize_;

    // What the store held at the last change, to see which observer runs.
    std::optional<std::int64_t> lastSelectedIndex_;
    std::optional<bool> lastCanVisible_;
    std::optional<std::size_t> lastPlantCount_;

    Selection selection_;
    std::map<int, double> resizeStartScaleByIndex_;
    std::optional<QPointF> dragStartCenter_;
    std::optional<QPointF> liveDragCenter_;
    double lastDragCommitTime_ = 0;
    double lastWateringCanCommitTime_ = 0;
    std::optional<int> activelyDraggingIndex_;
    std::optional<QPointF> canDragStart_;
    std::optional<QPointF> canLiveCenter_;
    std::optional<double> canResizeStartScale_;
    int lastHandledRequestID_ = 0;
    double lastGrowthTickTime_ = 0;
    std::optional<int> wateredIndex_;
    // Growth reached but not yet written: plant index and leaf scale.
    std::optional<std::pair<int, float>> pendingGrowth_;
    std::optional<double> lastGrowthCommitTime_;
};

// The reference screen size of the running desktop, read from the screens
// at most once a second (process-wide cache under a lock).
QSizeF cachedGardenReferenceScreenSize();

} // namespace halcyonite::ui
