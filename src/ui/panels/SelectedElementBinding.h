#pragma once
// One element of a list inside a settings record, the selected one: the
// selected helix (its index is the main window's selection, so a helix
// record replaced from elsewhere leaves the panel on the same place), the
// selected plant and the selected ticker band (theirs are stored in their
// records). Every control that edits "the selected one" goes through here.
//
// - The index is clamped: min(max(count, 1) − 1, max(stored, 0)). It lies
//   inside the list unless the list is empty; the stored index is never
//   corrected here.
// - A read gives the reader's value for that element, or the caller's
//   fallback when there is none.
// - A write takes the record as the store holds it at that moment, changes
//   that element of a copy and assigns the whole record back: one change
//   hook, also when the value is the one already stored. Every other field
//   and element stays as read. With no element nothing is written.
//
//     SelectedHelix helix = selectedHelix(store, windowState.selectedHelixInstanceIndex());
//     const double radius = helix.read([](const HelixInstance& h) { return double(h.radius); }, 0.3);
//     helix.write([](HelixInstance& h) { h.radius = 0.5f; });
//
// Element rows of a panel table (PanelBinding::element) name their list
// ("helix", "garden", "ticker") and a number field of the element; see
// readElementRow below.

#include "settings/GardenParameters.h"
#include "settings/HelixParameters.h"
#include "settings/SettingsStore.h"
#include "settings/TickerParameters.h"
#include "ui/panels/PanelTable.h"

#include <QVariant>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace halcyonite::ui {

constexpr std::int64_t clampedElementIndex(std::int64_t stored, std::size_t count)
{
    const std::int64_t last = std::max<std::int64_t>(std::int64_t(count), 1) - 1;
    return std::min(last, std::max<std::int64_t>(stored, 0));
}

// Where a list lives in the store: its record's getter and setter, and the
// list inside the record.
template <typename Record, typename Element>
struct ElementList {
    const Record& (SettingsStore::*record)() const;
    void (SettingsStore::*assign)(const Record&);
    std::vector<Element> Record::*elements;
};

template <typename Record, typename Element>
class SelectedElementBinding {
public:
    // The index as its owner keeps it (the record's field, or the window's).
    using StoredIndex = std::function<std::int64_t(const Record&)>;

    SelectedElementBinding(SettingsStore& store, ElementList<Record, Element> list, StoredIndex stored)
        : store_(&store), mutableStore_(&store), list_(list), stored_(std::move(stored))
    {}
    // A binding over a store it may not change: it reads, and writes nothing.
    SelectedElementBinding(const SettingsStore& store, ElementList<Record, Element> list, StoredIndex stored)
        : store_(&store), list_(list), stored_(std::move(stored))
    {}

    std::size_t count() const { return elements().size(); }
    std::int64_t index() const { return clampedElementIndex(stored_(record()), count()); }
    bool hasElement() const { return index() < std::int64_t(count()); }

    template <typename T, typename Reader>
    T read(Reader reader, T fallback) const
    {
        if (!hasElement())
            return fallback;
        const Element element = elements()[std::size_t(index())];
        return reader(element);
    }

    // False when nothing was written (no element, or a read-only binding).
    template <typename Writer>
    bool write(Writer writer) const
    {
        if (!mutableStore_ || !hasElement())
            return false;
        Record copy = record();
        writer((copy.*list_.elements)[std::size_t(index())]);
        (mutableStore_->*list_.assign)(copy);
        return true;
    }

private:
    const Record& record() const { return (store_->*list_.record)(); }
    const std::vector<Element>& elements() const { return record().*list_.elements; }

    const SettingsStore* store_;
    SettingsStore* mutableStore_ = nullptr;
    ElementList<Record, Element> list_;
    StoredIndex stored_;
};

using SelectedHelix = SelectedElementBinding<HelixParameters, HelixInstance>;
using SelectedPlant = SelectedElementBinding<GardenParameters, GardenInstance>;
using SelectedBand = SelectedElementBinding<TickerParameters, TickerBand>;

inline constexpr ElementList<HelixParameters, HelixInstance> helixList{&SettingsStore::helix, &SettingsStore::setHelix,
                                                                       &HelixParameters::instances};
inline constexpr ElementList<GardenParameters, GardenInstance> gardenList{
    &SettingsStore::garden, &SettingsStore::setGarden, &GardenParameters::instances};
inline constexpr ElementList<TickerParameters, TickerBand> tickerList{&SettingsStore::ticker, &SettingsStore::setTicker,
                                                                      &TickerParameters::bands};

// The helix the window has selected (`windowIndex`, as the window keeps it).
template <typename Store>
SelectedHelix selectedHelix(Store& store, std::int64_t windowIndex)
{
    return SelectedHelix(store, helixList, [windowIndex](const HelixParameters&) { return windowIndex; });
}

template <typename Store>
SelectedPlant selectedPlant(Store& store)
{
    return SelectedPlant(store, gardenList, [](const GardenParameters& g) { return g.selectedInstanceIndex; });
}

template <typename Store>
SelectedBand selectedBand(Store& store)
{
    return SelectedBand(store, tickerList, [](const TickerParameters& t) { return t.selectedBandIndex; });
}

// Element rows: `binding.key` names the list, `binding.secondKey` a 32-bit
// number field of its element, read widened (or the row's fallback) and
// written narrowed. `windowIndex` is the helix selection of the window
// showing the row; without one the helix record's own index is taken.
bool isElementField(std::string_view list, std::string_view field);
QVariant readElementRow(const SettingsStore& store, const PanelBinding& binding,
                        std::optional<std::int64_t> windowIndex);
void writeElementRow(SettingsStore& store, const PanelBinding& binding, const QVariant& value,
                     std::optional<std::int64_t> windowIndex);

} // namespace halcyonite::ui
