/*
 * Reads and edits the helix list, with the window's cell deciding which helix is selected.
 * windowIndex supplies that choice to the getters and setters of the selected helix, so they
 * follow the window even where the record holds another index. Changes to the list or the
 * selection end in assign, which writes both into the record and then sets the cell. Both the
 * store's helix signal and the window's cell are followed, as either can change what the
 * properties return.
 */
#include "ui/panels/HelixInstanceEditor.h"

#include "settings/QColorConversion.h"
#include "ui/controls/FloatFormat.h"
#include "ui/panels/SelectedElementBinding.h"

namespace halcyonite::ui {

namespace {

constexpr const char* windowCell = "selectedHelixInstanceIndex";
constexpr RGBColor defaultStrand{0.38f, 0.84f, 0.98f};

// The format is parsed on the first call and kept for later ones, as the readouts ask for it again
// and again.
QString twoDecimals(double value)
{
    static const FloatFormat format = FloatFormat::parse(QStringLiteral("%.2f"));
    return format.format(value);
}

} // namespace

HelixInstanceEditor::HelixInstanceEditor(QObject* parent) : WindowPanelModel(parent) {}

// The cell has to be followed too: a selection made in the window alone changes the colour,
// rotation and placement without any signal from the store.
void HelixInstanceEditor::followStore(SettingsStore& store)
{
    follow(&store, &SettingsStore::helixChanged);
    followWindow(windowCell);
}

// The unclamped selection: the window's value, with the record's index as the fallback, or 0
// without a store.
std::int64_t HelixInstanceEditor::windowIndex() const
{
    const std::int64_t recordIndex = settings() ? settings()->helix().selectedInstanceIndex : 0;
    // The cast picks a type QVariant can be built from; on some platforms int64_t is long, for
    // which it has no constructor.
    return windowValue(windowCell, qlonglong(recordIndex)).toLongLong();
}

// Answers for the "helix" list only; for another list, nullopt says that this model has no
// selection to offer. The index is passed on unclamped.
std::optional<std::int64_t> HelixInstanceEditor::windowElementIndex(std::string_view list) const
{
    if (list != "helix")
        return std::nullopt;
    return windowIndex();
}

int HelixInstanceEditor::count() const
{
    return settings() ? int(settings()->helix().instances.size()) : 0;
}

// Clamped on reading, so a cell left over from a longer list still gives a usable index.
int HelixInstanceEditor::selectedIndex() const
{
    return int(clampedElementIndex(windowIndex(), std::size_t(count())));
}

QColor HelixInstanceEditor::strandColor() const
{
    if (!settings())
        return qColorFromRgb(defaultStrand);
    return qColorFromRgb(selectedHelix(*settings(), windowIndex())
                             .read(
                                 [](const HelixInstance& h) {
                                     return RGBColor{h.strandColorR, h.strandColorG, h.strandColorB};
                                 },
                                 defaultStrand));
}

void HelixInstanceEditor::setStrandColor(const QColor& color)
{
    if (!settings())
        return;
    const RGBColor c = rgbFromQColor(color);
    // The three channels are set inside one write, so the strand is not stored with a mix of old
    // and new colour.
    selectedHelix(*settings(), windowIndex()).write([&](HelixInstance& h) {
        h.strandColorR = c.red;
        h.strandColorG = c.green;
        h.strandColorB = c.blue;
    });
}

double HelixInstanceEditor::rotation() const
{
    if (!settings())
        return 1.0;
    return selectedHelix(*settings(), windowIndex())
        .read([](const HelixInstance& h) { return double(h.rotation); }, 1.0);
}

// The angle is narrowed to float for storage, so rotation may read back a slightly different value
// from the one passed in.
void HelixInstanceEditor::setRotation(double radians)
{
    if (settings())
        selectedHelix(*settings(), windowIndex()).write([&](HelixInstance& h) { h.rotation = float(radians); });
}

QString HelixInstanceEditor::placementText() const
{
    const auto [x, y] = settings() ? selectedHelix(*settings(), windowIndex())
                                         .read(
                                             [](const HelixInstance& h) {
                                                 return std::pair{h.positionX, h.positionY};
                                             },
                                             std::pair{0.0f, 0.0f})
                                   : std::pair{0.0f, 0.0f};
    return QStringLiteral("x ") + twoDecimals(double(x)) + QStringLiteral("  y ") + twoDecimals(double(y));
}

QString HelixInstanceEditor::rotationText() const
{
    return twoDecimals(rotation()) + QStringLiteral(" rad");
}

// Needs a store, which callers check first, and a selection that fits the new list. The other
// helix settings survive because the current record is copied and only these two fields are
// replaced.
void HelixInstanceEditor::assign(std::vector<HelixInstance> instances, std::int64_t selected)
{
    HelixParameters helix = settings()->helix();
    helix.instances = std::move(instances);
    helix.selectedInstanceIndex = selected;
    settings()->setHelix(helix);
    setWindowValue(windowCell, int(selected));
}

void HelixInstanceEditor::selectInstance(int index)
{
    if (!settings())
        return;
    // Both arguments are worked out from the stored record before assign changes it, and the list
    // is copied on the way. The record is written even when the index stays the same.
    assign(settings()->helix().instances, clampedElementIndex(index, settings()->helix().instances.size()));
}

// Works out the place from the number alone. For n = 5 the column is 2, so x = (2 − 1) × 0.45 =
// 0.45, and the row is 1, so y = −0.35.
HelixInstance HelixInstanceEditor::placedInstance(std::size_t n)
{
    HelixInstance instance;
    // The cast to a signed type comes before the subtraction; unsigned, the first column would
    // wrap instead of giving −1.
    instance.positionX = float(double(std::int64_t(n % 3) - 1) * 0.45);
    instance.positionY = float(double(n / 3) * -0.35);
    return instance;
}

void HelixInstanceEditor::addInstance()
{
    if (!settings())
        return;
    std::vector<HelixInstance> instances = settings()->helix().instances;
    // Taken before the append, the old size is both the new helix's place number and its index, so
    // the new helix ends up selected.
    const std::size_t n = instances.size();
    instances.push_back(placedInstance(n));
    assign(std::move(instances), std::int64_t(n));
}

void HelixInstanceEditor::deleteInstance(int index)
{
    if (!settings())
        return;
    std::vector<HelixInstance> instances = settings()->helix().instances;
    // Must come before the erase, which is undefined for a position outside the list.
    if (index < 0 || std::size_t(index) >= instances.size())
        return;
    instances.erase(instances.begin() + index);
    // Refilled before the selection is limited, so the upper bound below is 0 at the lowest.
    if (instances.empty())
        instances.push_back(HelixInstance{});
    // Starts from the window's selection, not the record's: with three helices and index 2
    // selected, deleting one leaves index 1.
    const std::int64_t selected = std::min(windowIndex(), std::int64_t(instances.size()) - 1);
    assign(std::move(instances), selected);
}

std::vector<HelixInstance> HelixInstanceEditor::instances() const
{
    return settings() ? settings()->helix().instances : std::vector<HelixInstance>{};
}

void HelixInstanceEditor::setInstances(std::vector<HelixInstance> instances)
{
    if (!settings())
        return;
    if (instances.empty())
        instances.push_back(HelixInstance{});
    // Here the record's selection is the starting point, not the window's, and assign then gives
    // the window the clamped result.
    const std::int64_t selected = clampedElementIndex(settings()->helix().selectedInstanceIndex, instances.size());
    assign(std::move(instances), selected);
}

} // namespace halcyonite::ui
