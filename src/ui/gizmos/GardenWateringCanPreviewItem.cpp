/*
 * Keeps the can's colour and, on a change, emits the signal before calling inputsChanged;
 * pageToLoad hands the loader the colour converted as for plant pages.
 */
#include "ui/gizmos/GardenWateringCanPreviewItem.h"

#include "ui/gizmos/GardenPlantPreviewLoader.h"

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
    return loader_.pageToLoad(GardenPlantPreviewLoader::pageColor(canColor_));
}

void GardenWateringCanPreviewItem::forgetLoadedPage()
{
    // Replacing the loader drops what it held about the last page.
    loader_ = {};
}

} // namespace halcyonite::ui
