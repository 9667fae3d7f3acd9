#pragma once
// The web view under GardenPlantPreview: one potted plant as the desktop
// garden draws it (GardenPlantHTML's page), loaded again only when the
// page's render key changes (see GardenPlantPreviewLoader). The plant is
// its raw value; one no plant has is the corgi, as the store reads it. A
// vase colour that is not a valid colour is white.

#include "ui/gizmos/GardenPlantPreviewLoader.h"
#include "ui/gizmos/WebPreviewItem.h"

#include <QColor>

namespace halcyonite::ui {

// Qt 6.4 finds the QML type of a base by its full name.
class GardenPlantPreviewItem : public halcyonite::ui::WebPreviewItem {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString plant READ plant WRITE setPlant NOTIFY inputChanged)
    // The plant's name as the catalogue shows it ("Saguaro"), for a reader.
    Q_PROPERTY(QString plantName READ plantName NOTIFY inputChanged)
    Q_PROPERTY(QColor vaseColor READ vaseColor WRITE setVaseColor NOTIFY inputChanged)
    Q_PROPERTY(double breezePower READ breezePower WRITE setBreezePower NOTIFY inputChanged)
    Q_PROPERTY(double leafGrowthScale READ leafGrowthScale WRITE setLeafGrowthScale NOTIFY inputChanged)
    Q_PROPERTY(RenderMode renderMode READ renderMode WRITE setRenderMode NOTIFY inputChanged)
    Q_PROPERTY(bool animationsEnabled READ animationsEnabled WRITE setAnimationsEnabled NOTIFY inputChanged)

public:
    // The board fills the view with the drawing; the catalogue draws it at
    // 108 % and lets the page clip.
    enum RenderMode { Board, Catalog };
    Q_ENUM(RenderMode)

    explicit GardenPlantPreviewItem(QQuickItem* parent = nullptr);

    QString plant() const { return plant_; }
    void setPlant(const QString& raw);
    QString plantName() const;
    QColor vaseColor() const { return vaseColor_; }
    void setVaseColor(const QColor& colour);
    double breezePower() const { return inputs_.breezePower; }
    void setBreezePower(double power);
    double leafGrowthScale() const { return inputs_.leafGrowthScale; }
    void setLeafGrowthScale(double scale);
    RenderMode renderMode() const;
    void setRenderMode(RenderMode mode);
    bool animationsEnabled() const { return inputs_.animationsEnabled; }
    void setAnimationsEnabled(bool enabled);

    // What the page is built from, as the item holds it now.
    const GardenPlantPreviewInputs& inputs() const { return inputs_; }

signals:
    void inputChanged();

protected:
    std::optional<QString> pageToLoad() override;
    void forgetLoadedPage() override;

private:
    template <class T>
    void update(T& field, const T& value);

    QString plant_ = QStringLiteral("corgi");
    QColor vaseColor_ = Qt::white;
    GardenPlantPreviewInputs inputs_;
    GardenPlantPreviewLoader loader_;
};

} // namespace halcyonite::ui
