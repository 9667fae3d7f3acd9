/*
 * Connects panel rows that name a list and a field by text to a float member of the selected
 * helix, plant or ticker band. Constant tables pair each field name with a pointer to member. One
 * shared helper picks the table by `key` and the entry by `secondKey`, then hands the selection
 * and the member pointer to the reader or the writer. A row whose list or field is unknown reads
 * as an invalid QVariant and writes nothing.
 */
#include "ui/panels/SelectedElementBinding.h"

namespace halcyonite::ui {

namespace {

template <typename Element>
struct ElementField {
    std::string_view name;
    float Element::*field;
};

constexpr ElementField<HelixInstance> helixFields[] = {
    {"positionX", &HelixInstance::positionX},
    {"positionY", &HelixInstance::positionY},
    {"radius", &HelixInstance::radius},
    {"pitch", &HelixInstance::pitch},
    {"strandThickness", &HelixInstance::strandThickness},
    {"twistSpeed", &HelixInstance::twistSpeed},
    {"phaseOffset", &HelixInstance::phaseOffset},
    {"rotation", &HelixInstance::rotation},
    {"depthShading", &HelixInstance::depthShading},
    {"wobble", &HelixInstance::wobble},
};

constexpr ElementField<GardenInstance> gardenFields[] = {
    {"positionX", &GardenInstance::positionX},
    {"positionY", &GardenInstance::positionY},
    {"scale", &GardenInstance::scale},
    {"leafGrowthScale", &GardenInstance::leafGrowthScale},
};

constexpr ElementField<TickerBand> tickerFields[] = {
    {"positionY", &TickerBand::positionY},
    {"height", &TickerBand::height},
    {"angle", &TickerBand::angle},
    {"scrollSpeed", &TickerBand::scrollSpeed},
    {"itemSpacing", &TickerBand::itemSpacing},
    {"fontSize", &TickerBand::fontSize},
    {"fontWeight", &TickerBand::fontWeight},
    {"letterSpacing", &TickerBand::letterSpacing},
    {"bandOpacity", &TickerBand::bandOpacity},
    {"textOpacity", &TickerBand::textOpacity},
};

// Matches the exact name, upper and lower case apart. Null means the list has no such field, and
// callers test for it before they use the pointer.
template <typename Element, std::size_t N>
float Element::*findField(const ElementField<Element> (&fields)[N], std::string_view name)
{
    for (const auto& f : fields)
        if (f.name == name)
            return f.field;
    return nullptr;
}

// Calls `use` with the selected element binding and the field of the row,
// when the row names a list and a field that exist.
template <typename Store, typename Use>
void withElementField(Store& store, const PanelBinding& binding, std::optional<std::int64_t> windowIndex, Use use)
{
    if (binding.key == "helix") {
        // Without a window index the helix record's own selection is taken. Either index is
        // clamped by the binding, so one past the end lands on the last helix.
        if (auto field = findField(helixFields, binding.secondKey))
            use(selectedHelix(store, windowIndex.value_or(store.helix().selectedInstanceIndex)), field);
    } else if (binding.key == "garden") {
        if (auto field = findField(gardenFields, binding.secondKey))
            use(selectedPlant(store), field);
    } else if (binding.key == "ticker") {
        if (auto field = findField(tickerFields, binding.secondKey))
            use(selectedBand(store), field);
    }
}

} // namespace

bool isElementField(std::string_view list, std::string_view field)
{
    if (list == "helix")
        return findField(helixFields, field);
    if (list == "garden")
        return findField(gardenFields, field);
    if (list == "ticker")
        return findField(tickerFields, field);
    return false;
}

QVariant readElementRow(const SettingsStore& store, const PanelBinding& binding,
                        std::optional<std::int64_t> windowIndex)
{
    QVariant value;
    withElementField(store, binding, windowIndex, [&](const auto& selected, auto field) {
        // The float is widened, so a stored 0.3f reads as about 0.30000001 and not as the double
        // 0.3. The row's fallback stands in when the list is empty.
        value = selected.read([field](const auto& element) { return double(element.*field); }, binding.fallback);
    });
    return value;
}

void writeElementRow(SettingsStore& store, const PanelBinding& binding, const QVariant& value,
                     std::optional<std::int64_t> windowIndex)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || value.typeId() == QMetaType::QString)
        return;
    withElementField(store, binding, windowIndex, [&](const auto& selected, auto field) {
        selected.write([&](auto& element) { element.*field = float(number); });
    });
}

} // namespace halcyonite::ui
