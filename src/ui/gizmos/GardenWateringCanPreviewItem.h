#pragma once
// The web view under GardenWateringCanPreview: the watering can in its
// colour, pouring, loaded again only when the colour's body text ("#rrggbb")
// changes (see GardenWateringCanPreviewLoader). A colour that is not
// valid is white.

#include "ui/gizmos/GardenWateringCanPreviewLoader.h"
#include "ui/gizmos/WebPreviewItem.h"

#include <QColor>

namespace halcyonite::ui {

// Qt 6.4 finds the QML type of a base by its full name.
class GardenWateringCanPreviewItem : public halcyonite::ui::WebPreviewItem {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QColor canColor READ canColor WRITE setCanColor NOTIFY canColorChanged)

public:
    explicit GardenWateringCanPreviewItem(QQuickItem* parent = nullptr);

    QColor canColor() const { return canColor_; }
    void setCanColor(const QColor& colour);

signals:
    void canColorChanged();

protected:
    std::optional<QString> pageToLoad() override;
    void forgetLoadedPage() override;

private:
    QColor canColor_ = QColor::fromRgbF(0.95f, 0.61f, 0.61f);
    GardenWateringCanPreviewLoader loader_;
};

} // namespace halcyonite::ui
