#include "ui/gizmos/GardenWateringCanPreviewItem.h"

#include "ui/gizmos/GardenPlantPreviewCoordinator.h"

namespace halcyonite::ui {

GardenWateringCanPreviewItem::GardenWateringCanPreviewItem(QQuickItem* parent) : WebPreviewItem(parent) {}

void GardenWateringCanPreviewItem::setCanColor(const QColor& colour)
{
    if (canColor_ == colour)
        return;
    canColor_ = colour;
    emit canColorChanged();
    inputsChanged();
}

std::optional<QString> GardenWateringCanPreviewItem::pageToLoad()
{
    return coordinator_.pageToLoad(GardenPlantPreviewCoordinator::pageColor(canColor_));
}

void GardenWateringCanPreviewItem::forgetLoadedPage()
{
    coordinator_ = {};
}

} // namespace halcyonite::ui
