/*
 * Reads and edits the garden's plants and watering can. Getters compute their answer from the
 * store's garden record on each call and have a fallback for when no store is attached. Edits to
 * one plant go through selectedPlant, while the can and the list are changed in a copy of the
 * whole record that is handed back with setGarden. Changes to the list or the selection end in
 * assign, which writes the record first and the window's cell second. valuesChanged closes the
 * loop by bringing that cell in line with the record and announcing new property values.
 */
#include "ui/panels/GardenInstanceEditor.h"

#include "settings/QColorConversion.h"
#include "ui/panels/SelectedElementBinding.h"

#include <algorithm>
#include <optional>

namespace halcyonite::ui {

namespace {

constexpr const char* selectedCell = "selectedGardenInstanceIndex";
constexpr const char* canSelectedCell = "selectedGardenWateringCan";
constexpr const char* canRequestCell = "selectGardenWateringCanRequestID";
constexpr const char* catalogDeltaCell = "gardenCatalogScrollDelta";
constexpr const char* catalogCommandCell = "gardenCatalogScrollCommandID";

// The length is passed along because a string_view need not end in a zero byte.
QString text(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Gives nothing for a raw value that names no plant, which lets chooseStyle leave the garden
// alone.
std::optional<GardenPlantStyle> styleOf(const QString& raw)
{
    // The bytes need a named local: the view handed to parseEnum points into them and would dangle
    // if the array were a temporary that had already gone.
    const QByteArray utf8 = raw.toUtf8();
    return parseEnum<GardenPlantStyle>(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

void setVase(GardenInstance& plant, RGBColor c)
{
    plant.vaseColorR = c.red;
    plant.vaseColorG = c.green;
    plant.vaseColorB = c.blue;
}

} // namespace

GardenInstanceEditor::GardenInstanceEditor(QObject* parent) : WindowPanelModel(parent) {}

// The vase colour signal is followed as well as the garden's because vaseColor falls back to the
// store's own colour when there is no plant.
void GardenInstanceEditor::followStore(SettingsStore& store)
{
    follow(&store, &SettingsStore::gardenChanged);
    follow(&store, &SettingsStore::gardenVaseColorChanged);
}

int GardenInstanceEditor::count() const
{
    return settings() ? int(settings()->garden().instances.size()) : 0;
}

int GardenInstanceEditor::selectedIndex() const
{
    return settings() ? int(selectedPlant(*settings()).index()) : 0;
}

// The stored float is only widened here, so growthText can cast it back without losing anything.
double GardenInstanceEditor::growthScale() const
{
    if (!settings())
        return ungrownLeafScale;
    return selectedPlant(*settings())
        .read([](const GardenInstance& p) { return double(p.leafGrowthScale); }, double(ungrownLeafScale));
}

// Without a store the result is an invalid QColor; with a store but no plant it is the store's
// vase colour.
QColor GardenInstanceEditor::vaseColor() const
{
    if (!settings())
        return {};
    return qColorFromRgb(selectedPlant(*settings())
                             .read(
                                 [](const GardenInstance& p) {
                                     return RGBColor{p.vaseColorR, p.vaseColorG, p.vaseColorB};
                                 },
                                 settings()->gardenVaseColor()));
}

void GardenInstanceEditor::setVaseColor(const QColor& color)
{
    SettingsStore* store = settings();
    // The element test comes before both writes, so with an empty list the store's vase colour is
    // not changed either.
    if (!store || !selectedPlant(*store).hasElement())
        return;
    const RGBColor c = rgbFromQColor(color);
    // The store copies its vase colour into the garden record; the plant's
    // change is then made to the record as it stands after that, so the
    // record keeps the new colour too.
    store->setGardenVaseColor(c);
    selectedPlant(*store).write([&](GardenInstance& plant) { setVase(plant, c); });
}

QColor GardenInstanceEditor::wateringCanColor() const
{
    if (!settings())
        return {};
    const GardenWateringCan& can = settings()->garden().wateringCan;
    return qColorFromRgb({can.colorR, can.colorG, can.colorB});
}

void GardenInstanceEditor::setWateringCanColor(const QColor& color)
{
    if (!settings())
        return;
    const RGBColor c = rgbFromQColor(color);
    // A copy is edited, not the stored record, so the three channels reach the store in one write.
    GardenParameters garden = settings()->garden();
    garden.wateringCan.colorR = c.red;
    garden.wateringCan.colorG = c.green;
    garden.wateringCan.colorB = c.blue;
    settings()->setGarden(garden);
}

bool GardenInstanceEditor::wateringCanVisible() const
{
    return settings() && settings()->garden().wateringCan.isVisible;
}

QString GardenInstanceEditor::selectedStyle() const
{
    if (!settings())
        return text(rawValue(GardenPlantStyle::corgi));
    const GardenPlantStyle plant =
        selectedPlant(*settings()).read([](const GardenInstance& p) { return p.plant(); }, GardenPlantStyle::corgi);
    return text(rawValue(plant));
}

QString GardenInstanceEditor::placementText() const
{
    const auto [x, y] = settings() ? selectedPlant(*settings())
                                         .read(
                                             [](const GardenInstance& p) {
                                                 return std::pair{p.positionX, p.positionY};
                                             },
                                             std::pair{0.0f, 0.0f})
                                   : std::pair{0.0f, 0.0f};
    return QStringLiteral("x %1  y %2").arg(double(x), 0, 'f', 2).arg(double(y), 0, 'f', 2);
}

double GardenInstanceEditor::breezePower() const
{
    // The fallback is read from a default-constructed record, so the default breeze is defined in
    // one place only.
    return settings() ? double(settings()->garden().breezePower) : double(GardenParameters{}.breezePower);
}

// Divides the growth by 0.7 and holds the result between 1 and 1.6. A stored 0.84 reads "Growth
// 1.20x", 1.4 would give 2 and reads "Growth 1.60x", and anything under 0.7 reads "Growth 1.00x".
QString GardenInstanceEditor::growthText() const
{
    // Worked in the stored 32-bit type, as the growth is kept.
    const float factor = std::min(std::max(float(growthScale()) / ungrownLeafScale, 1.0f), 1.6f);
    return QStringLiteral("Growth %1x").arg(double(factor), 0, 'f', 2);
}

// Deals out the indexes 0 to n − 1 in order, the first n mod 3 rows taking one extra. For n = 8
// the rows are 0 1 2, 3 4 5 and 6 7; for n = 0 there are still three rows, all empty, so front()
// stays valid for catalogColumns.
std::vector<std::vector<std::size_t>> GardenInstanceEditor::catalogRows(std::size_t n)
{
    std::vector<std::vector<std::size_t>> rows(3);
    std::size_t next = 0;
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t k = 0; k < n / 3 + (r < n % 3 ? 1 : 0); ++k)
            rows[r].push_back(next++);
    return rows;
}

// Turns the rows on their side: column c collects the c-th entry of each row. With eighteen plants
// the first column is plants 0, 6 and 12.
QList<QList<GardenCatalogEntry>> GardenInstanceEditor::catalogColumns()
{
    constexpr auto plants = allCases<GardenPlantStyle>();
    const auto rows = catalogRows(plants.size());
    QList<QList<GardenCatalogEntry>> columns;
    // The first row is never shorter than the others, so its length is the number of columns.
    for (std::size_t c = 0; c < rows.front().size(); ++c) {
        QList<GardenCatalogEntry> column;
        for (const auto& row : rows) {
            // Extra plants go to the upper rows first, so once a row is too short the rows below
            // it are too, and the column can end here.
            if (c >= row.size())
                break;
            const GardenPlantStyle plant = plants[row[c]];
            column.append({.raw = text(rawValue(plant)),
                           .name = text(displayName(plant)),
                           .tint = qColorFromRgb(lightTint(plant))});
        }
        columns.append(std::move(column));
    }
    return columns;
}

QString GardenInstanceEditor::chipText(int index) const
{
    // The range test guards the unchecked vector access below; a chip may ask with an index that a
    // deletion has just made stale.
    if (!settings() || index < 0 || index >= count())
        return QStringLiteral("Plant");
    const GardenPlantStyle plant = settings()->garden().instances[std::size_t(index)].plant();
    const std::string_view name = displayName(plant);
    return QStringLiteral("%1. %2").arg(index + 1).arg(QString::fromUtf8(name.data(), qsizetype(name.size())));
}

// Needs a store, which callers check first, and a selection that fits the new list. List and index
// go into the record in a single setGarden, so the store never holds the new list with the old
// index.
void GardenInstanceEditor::assign(std::vector<GardenInstance> instances, std::int64_t selected)
{
    GardenParameters garden = settings()->garden();
    garden.instances = std::move(instances);
    garden.selectedInstanceIndex = selected;
    settings()->setGarden(garden);
    setWindowValue(selectedCell, int(selected));
}

void GardenInstanceEditor::selectInstance(int index)
{
    if (!settings())
        return;
    const GardenParameters& garden = settings()->garden();
    const std::int64_t selected = clampedElementIndex(index, garden.instances.size());
    // Picking the plant that is already selected spares the store a write, but the window's cell
    // is still set in case it held something else.
    if (selected == garden.selectedInstanceIndex) {
        setWindowValue(selectedCell, int(selected));
        return;
    }
    // The list parameter is taken by value, so it is copied out of the stored record before assign
    // replaces that record.
    assign(garden.instances, selected);
}

// Places a plant from its number alone. For n = 5 the column is 1, so x = (1 − 2) × 0.46 = −0.46,
// and the row is 1, so y = −0.35.
GardenInstance GardenInstanceEditor::placedPlant(std::size_t n, GardenPlantStyle plant)
{
    GardenInstance instance;
    // The remainder is made signed before 2 is taken away; in unsigned arithmetic columns 0 and 1
    // would wrap to huge values.
    instance.positionX = float(double(std::int64_t(n % 4) - 2) * 0.46);
    instance.positionY = float(double(n / 4) * -0.35);
    instance.scale = 0.9f;
    instance.leafGrowthScale = ungrownLeafScale;
    instance.setPlant(plant);
    setVase(instance, lightTint(plant));
    return instance;
}

void GardenInstanceEditor::addPlant(const QString& plant)
{
    if (!settings())
        return;
    std::vector<GardenInstance> instances = settings()->garden().instances;
    // The old size serves three times: as the new plant's place number, its step in the cycle and
    // its index once appended.
    const std::size_t n = instances.size();
    const QByteArray raw = plant.toUtf8();
    const auto chosen = parseEnum<GardenPlantStyle>(std::string_view(raw.constData(), std::size_t(raw.size())));
    const auto cycle = allCases<GardenPlantStyle>();
    // The remainder keeps the cycle in range: with eighteen plants, n = 18 starts again at the
    // first.
    instances.push_back(placedPlant(n, chosen.value_or(cycle[n % cycle.size()])));
    assign(std::move(instances), std::int64_t(n));
}

void GardenInstanceEditor::deletePlant(int index)
{
    if (!settings())
        return;
    std::vector<GardenInstance> instances = settings()->garden().instances;
    if (index < 0 || std::size_t(index) >= instances.size())
        return;
    instances.erase(instances.begin() + index);
    // Refilled before the selection is worked out, so size − 1 below is at least 0.
    if (instances.empty())
        instances = defaultGardenInstances();
    // The index stays as it was unless it now lies past the end: with three plants and index 2
    // selected, deleting one leaves index 1.
    const std::int64_t selected =
        std::min(settings()->garden().selectedInstanceIndex, std::int64_t(instances.size()) - 1);
    assign(std::move(instances), selected);
}

// Puts the growth back to 0.7, which growthText shows as "Growth 1.00x".
void GardenInstanceEditor::resetSelectedGrowth()
{
    if (settings())
        selectedPlant(*settings()).write([](GardenInstance& p) { p.leafGrowthScale = ungrownLeafScale; });
}

void GardenInstanceEditor::toggleWateringCan()
{
    if (!settings())
        return;
    GardenParameters garden = settings()->garden();
    // Remembered before the flip, because it decides below which window cell to write once the
    // record is stored.
    const bool wasVisible = garden.wateringCan.isVisible;
    garden.wateringCan.isVisible = !wasVisible;
    settings()->setGarden(garden);
    if (wasVisible)
        setWindowValue(canSelectedCell, false);
    else
        setWindowValue(canRequestCell, windowValue(canRequestCell, 0).toInt() + 1);
}

void GardenInstanceEditor::chooseStyle(const QString& plant)
{
    const auto style = styleOf(plant);
    if (!settings() || !style)
        return;
    // Style and pot change in one write, so the plant is not stored with its new style and old
    // pot. Unlike setVaseColor, this leaves the store's own vase colour alone.
    selectedPlant(*settings()).write([&](GardenInstance& p) {
        p.setPlant(*style);
        setVase(p, lightTint(*style));
    });
}

// The count is what marks a new command: paging twice by the same delta leaves the delta cell
// equal, but the count still moves. The delta is written first so that it is in place when the
// count changes.
void GardenInstanceEditor::scrollCatalog(double delta)
{
    setWindowValue(catalogDeltaCell, delta);
    setWindowValue(catalogCommandCell, windowValue(catalogCommandCell, 0).toInt() + 1);
}

// An id other than these two gives an invalid QVariant, and setCustomValue ignores it.
QVariant GardenInstanceEditor::customValue(std::string_view id) const
{
    if (id == "vaseColor")
        return vaseColor();
    if (id == "canColor")
        return wateringCanColor();
    return {};
}

void GardenInstanceEditor::setCustomValue(std::string_view id, const QVariant& value)
{
    if (id == "vaseColor")
        setVaseColor(value.value<QColor>());
    else if (id == "canColor")
        setWateringCanColor(value.value<QColor>());
}

// The cell is written only when it differs from the clamped selection. The signal is sent either
// way, since it is the notifier of every property here except the constant catalogue.
void GardenInstanceEditor::valuesChanged()
{
    // The board selects by writing the record; the window's cell follows
    // whoever wrote it.
    if (settings() && editingState() && windowValue(selectedCell, 0).toInt() != selectedIndex())
        setWindowValue(selectedCell, selectedIndex());
    emit customValuesChanged();
}

std::vector<GardenInstance> GardenInstanceEditor::instances() const
{
    return settings() ? settings()->garden().instances : std::vector<GardenInstance>{};
}

void GardenInstanceEditor::setInstances(std::vector<GardenInstance> instances)
{
    if (!settings())
        return;
    // Done before clamping and comparing, so an empty list is judged as the default one it turns
    // into.
    if (instances.empty())
        instances = defaultGardenInstances();
    const GardenParameters& garden = settings()->garden();
    const std::int64_t selected = clampedElementIndex(garden.selectedInstanceIndex, instances.size());
    // The clamped index is compared too: a list that is unchanged still gets written if the stored
    // selection lay outside it.
    if (instances == garden.instances && selected == garden.selectedInstanceIndex)
        return;
    assign(std::move(instances), selected);
}

void GardenInstanceEditor::setWateringCan(const GardenWateringCan& can)
{
    if (!settings())
        return;
    GardenParameters garden = settings()->garden();
    garden.wateringCan = can;
    settings()->setGarden(garden);
}

void GardenInstanceEditor::setSuppressPlantAnimations(bool suppress)
{
    if (!settings() || settings()->garden().suppressPlantAnimations == suppress)
        return;
    GardenParameters garden = settings()->garden();
    garden.suppressPlantAnimations = suppress;
    settings()->setGarden(garden);
}

} // namespace halcyonite::ui
