/*
 * Turns the view's properties into the inputs of a plant page. The setters go through update,
 * which on a change emits inputChanged and then calls inputsChanged; pageToLoad passes the inputs
 * to the loader, which returns a page only for a new key.
 */
#include "ui/gizmos/GardenPlantPreviewItem.h"

#include "settings/EnumTable.h"

namespace halcyonite::ui {

GardenPlantPreviewItem::GardenPlantPreviewItem(QQuickItem* parent) : WebPreviewItem(parent) {}

template <class T>
void GardenPlantPreviewItem::update(T& field, const T& value)
{
    // Equal values mean no signal; the key decides whether anything loads.
    if (field == value)
        return;
    field = value;
    emit inputChanged();
    inputsChanged();
}

void GardenPlantPreviewItem::setPlant(const QString& raw)
{
    const std::string text = raw.toStdString();
    // Set before update, so that a handler of inputChanged reading plantName sees the new plant.
    inputs_.plant = parseEnumOr(std::string_view(text), GardenPlantStyle::corgi);
    update(plant_, raw);
}

QString GardenPlantPreviewItem::plantName() const
{
    const std::string_view name = displayName(inputs_.plant);
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

void GardenPlantPreviewItem::setVaseColor(const QColor& colour)
{
    inputs_.vaseColor = GardenPlantPreviewLoader::pageColor(colour);
    update(vaseColor_, colour);
}

void GardenPlantPreviewItem::setBreezePower(double power)
{
    // Narrowed to float before the comparison, so doubles that round to the same float count as
    // unchanged.
    update(inputs_.breezePower, float(power));
}

void GardenPlantPreviewItem::setLeafGrowthScale(double scale)
{
    update(inputs_.leafGrowthScale, float(scale));
}

GardenPlantPreviewItem::RenderMode GardenPlantPreviewItem::renderMode() const
{
    return inputs_.renderMode == GardenPlantHTML::RenderMode::board ? Board : Catalog;
}

void GardenPlantPreviewItem::setRenderMode(RenderMode mode)
{
    update(inputs_.renderMode,
           mode == Catalog ? GardenPlantHTML::RenderMode::catalog : GardenPlantHTML::RenderMode::board);
}

void GardenPlantPreviewItem::setAnimationsEnabled(bool enabled)
{
    update(inputs_.animationsEnabled, enabled);
}

std::optional<QString> GardenPlantPreviewItem::pageToLoad()
{
    return loader_.pageToLoad(inputs_);
}

void GardenPlantPreviewItem::forgetLoadedPage()
{
    // A fresh loader holds no key, so the next pageToLoad returns a page even for unchanged
    // inputs.
    loader_ = {};
}

} // namespace halcyonite::ui
