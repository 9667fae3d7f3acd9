/*
 * Offers font families in titled groups, keeping just the names the font catalogue can resolve. A
 * fixed table is filtered into groups, and the constructor flattens those into rows that carry
 * their group title and resolved family. The rows do not change after construction; what varies is
 * the selection, which comes from the base class and is compared by name with the rows on each
 * read.
 */
#include "ui/pickers/TickerFontPickerModel.h"

#include "platform/FontCatalog.h"

namespace halcyonite::ui {

namespace {

const std::vector<TickerFontGroup>& allGroups()
{
    // The order here is also the order of the sections and of the rows within them.
    static const std::vector<TickerFontGroup> groups{
        {"system",
         "System",
         {"Helvetica Neue", "Helvetica", "Arial", "Arial Hebrew", "Arial Rounded MT Bold", "Avenir", "Avenir Next",
          "Avenir Next Condensed", "SF Pro", "SF Pro Rounded"}},
        {"modern",
         "Modern",
         {"Futura", "Gill Sans", "Trebuchet MS", "Verdana", "Geneva", "Optima", "Seravek", "DIN Alternate",
          "DIN Condensed", "Impact"}},
        {"editorial",
         "Editorial",
         {"Georgia", "Times New Roman", "Times", "Baskerville", "Bodoni 72", "Bodoni 72 Oldstyle",
          "Bodoni 72 Smallcaps", "Hoefler Text", "Didot", "Palatino"}},
        {"mono",
         "Mono",
         {"Menlo", "Monaco", "Courier", "Courier New", "Andale Mono", "American Typewriter", "SF Mono", "PT Mono",
          "IBM Plex Mono", "Input Mono"}},
        {"display",
         "Display",
         {"Copperplate", "Herculanum", "Phosphate", "Rockwell", "Iowan Old Style", "Kohinoor Devanagari",
          "Kohinoor Bangla", "Kohinoor Telugu", "Tamil Sangam MN", "Telugu Sangam MN"}},
        {"hand",
         "Hand",
         {"Marker Felt", "Chalkboard", "Chalkboard SE", "Comic Sans MS", "Noteworthy", "Bradley Hand",
          "Snell Roundhand", "Savoye LET", "Zapfino", "Papyrus"}},
    };
    return groups;
}

// Gives the family the catalogue resolves a listed name to, which can differ from the name itself.
// A name it cannot resolve gives an empty string, which stands for the default face.
QString familyOf(const QString& name)
{
    const auto face = platform::FontCatalog::find(name);
    return face ? face->family : QString();
}

} // namespace

std::span<const TickerFontGroup> tickerFontGroups()
{
    return allGroups();
}

// Walks the whole table in order and copies what passes, leaving the table untouched. If just
// "Menlo" and "Monaco" pass, the result is the single group "mono" with those two names in that
// order.
std::vector<TickerFontGroup> availableTickerFontGroups(const std::function<bool(const QString&)>& isAvailable)
{
    std::vector<TickerFontGroup> kept;
    for (const TickerFontGroup& group : allGroups()) {
        TickerFontGroup available{group.id, group.title, {}};
        for (const QString& name : group.fonts)
            if (isAvailable(name))
                available.fonts << name;
        if (!available.fonts.isEmpty())
            kept.push_back(std::move(available));
    }
    return kept;
}

const std::vector<TickerFontGroup>& installedTickerFontGroups()
{
    // A function-local static: built once, safely from any thread.
    static const std::vector<TickerFontGroup> groups =
        availableTickerFontGroups([](const QString& name) { return platform::FontCatalog::find(name).has_value(); });
    return groups;
}

TickerFontPickerModel::TickerFontPickerModel(QObject* parent)
    : TickerFontPickerModel(installedTickerFontGroups(), parent)
{}

// No insert signals are needed, as no view can be attached during construction. Injected groups
// are not filtered here: a name the catalogue cannot find still gets a row, with an empty family.
TickerFontPickerModel::TickerFontPickerModel(std::vector<TickerFontGroup> groups, QObject* parent)
    : PickerListModel(parent)
{
    for (const TickerFontGroup& group : groups)
        for (const QString& name : group.fonts)
            rows_.push_back({name, group.title, familyOf(name)});
}

// The match is exact, so a stored name that differs only in case counts as not available.
bool TickerFontPickerModel::selectionAvailable() const
{
    return std::any_of(rows_.begin(), rows_.end(), [&](const Row& row) { return row.name == selection(); });
}

QString TickerFontPickerModel::selectionFamily() const
{
    // The families were resolved in the constructor, so this needs no catalogue lookup. A
    // selection outside the rows falls through to the empty string.
    for (const Row& row : rows_)
        if (row.name == selection())
            return row.family;
    return {};
}

QString TickerFontPickerModel::nameAt(int row) const
{
    // The range is tested before the cast, because a negative row would become a huge unsigned
    // index.
    return row >= 0 && row < count() ? rows_[std::size_t(row)].name : QString();
}

int TickerFontPickerModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant TickerFontPickerModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const Row& row = rows_[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case NameRole: return row.name;
    case GroupRole: return row.groupTitle;
    case FamilyRole: return row.family;
    // Compared on each read instead of being stored in the row, so a new selection leaves no stale
    // flag behind.
    case SelectedRole: return row.name == selection();
    default: return {};
    }
}

QHash<int, QByteArray> TickerFontPickerModel::roleNames() const
{
    return {{NameRole, "name"}, {GroupRole, "group"}, {FamilyRole, "family"}, {SelectedRole, "selected"}};
}

} // namespace halcyonite::ui
