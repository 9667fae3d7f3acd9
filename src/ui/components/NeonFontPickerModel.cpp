/*
 * Builds the sorted list of installed fonts and offers it as a searchable model with one selected
 * font. options_ holds the model's whole list, and shown_ holds indexes into it that refilter
 * rebuilds, so a row resolves in two steps: row to index, index to option. The selection is an id
 * looked up in options_ and not in shown_, so its name, family and style stay available while a
 * search hides its row.
 */
#include "ui/components/NeonFontPickerModel.h"

#include "platform/FontCatalog.h"

#include <QCollator>

#include <algorithm>

namespace halcyonite::ui {

namespace {

std::vector<FontOption> loadFontOptions()
{
    std::vector<FontOption> options;
    for (const platform::FontFace& face : platform::FontCatalog::installedFaces()) {
        // The PostScript name becomes the option's id, so a face without one is left out, as is a
        // face the catalog gives no font for.
        if (face.postScriptName.isEmpty() || !platform::FontCatalog::font(face.postScriptName, 13))
            continue;
        // Family "Serif" with style "Bold" becomes "Serif Bold"; with no style it stays "Serif",
        // without a trailing space.
        const QString display = face.styleName.isEmpty() ? face.family : face.family + u' ' + face.styleName;
        options.push_back({face.postScriptName, display, face.family, face.styleName});
    }
    sortFontOptions(options);
    return options;
}

} // namespace

// Names are compared by the locale's collation, ignoring case. Equal names fall back to the id,
// and if the ids compare equal too, the stable sort keeps the incoming order.
void sortFontOptions(std::vector<FontOption>& options)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(options.begin(), options.end(), [&](const FontOption& a, const FontOption& b) {
        const int byName = collator.compare(a.displayName, b.displayName);
        if (byName != 0)
            return byName < 0;
        return collator.compare(a.id, b.id) < 0;
    });
}

const std::vector<FontOption>& installedFontOptions()
{
    // Filled on the first call and kept until the process ends, so fonts installed later do not
    // appear.
    static const std::vector<FontOption> options = loadFontOptions();
    return options;
}

// The other constructor takes its list by value, so each model gets a copy of the shared one.
NeonFontPickerModel::NeonFontPickerModel(QObject* parent) : NeonFontPickerModel(installedFontOptions(), parent) {}

// The options are listed in the order given; nothing sorts them here.
NeonFontPickerModel::NeonFontPickerModel(std::vector<FontOption> options, QObject* parent)
    : QAbstractListModel(parent), options_(std::move(options))
{
    refilter();
}

void NeonFontPickerModel::setQuery(const QString& query)
{
    if (query == query_)
        return;
    query_ = query;
    refilter();
    emit queryChanged();
}

void NeonFontPickerModel::setSelection(const QString& selection)
{
    if (selection == selection_)
        return;
    selection_ = selection;
    // All shown rows are reported, because the old and the new selected row are not looked up.
    // With no rows there would be no valid index.
    if (!shown_.empty())
        emit dataChanged(index(0), index(count() - 1), {SelectedRole});
    emit selectionChanged();
}

// Null when the selected id is not among the options. The display name then falls back to the id
// itself, and family and style to an empty string. The pointer leads into options_, so it must not
// outlive the model.
const FontOption* NeonFontPickerModel::selectedOption() const
{
    for (const FontOption& option : options_)
        if (option.id == selection_)
            return &option;
    return nullptr;
}

QString NeonFontPickerModel::selectedDisplayName() const
{
    const FontOption* option = selectedOption();
    return option ? option->displayName : selection_;
}

QString NeonFontPickerModel::selectedFamily() const
{
    const FontOption* option = selectedOption();
    return option ? option->family : QString();
}

QString NeonFontPickerModel::selectedStyle() const
{
    const FontOption* option = selectedOption();
    return option ? option->styleName : QString();
}

void NeonFontPickerModel::refilter()
{
    const QString needle = query_.trimmed();
    std::vector<int> shown;
    // Walking upwards keeps the order of options_. If only options 0 and 2 match, shown is {0, 2},
    // and row 1 stands for option 2.
    for (int i = 0; i < int(options_.size()); ++i) {
        const FontOption& option = options_[std::size_t(i)];
        if (needle.isEmpty() || option.displayName.contains(needle, Qt::CaseInsensitive) ||
            option.id.contains(needle, Qt::CaseInsensitive))
            shown.push_back(i);
    }
    // options_ is not changed after construction, so equal index lists mean equal rows and no
    // reset is needed.
    if (shown == shown_)
        return;
    beginResetModel();
    shown_ = std::move(shown);
    endResetModel();
    emit countChanged();
}

QString NeonFontPickerModel::idAt(int row) const
{
    return row >= 0 && row < count() ? options_[std::size_t(shown_[std::size_t(row)])].id : QString();
}

int NeonFontPickerModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant NeonFontPickerModel::data(const QModelIndex& index, int role) const
{
    // The row must be checked before it indexes shown_, as the vector access itself has no bounds
    // check.
    if (!index.isValid() || index.row() >= count())
        return {};
    const FontOption& option = options_[std::size_t(shown_[std::size_t(index.row())])];
    switch (role) {
    case IdRole: return option.id;
    case Qt::DisplayRole:
    case DisplayNameRole: return option.displayName;
    case FamilyRole: return option.family;
    case StyleRole: return option.styleName;
    case SelectedRole: return option.id == selection_;
    default: return {};
    }
}

QHash<int, QByteArray> NeonFontPickerModel::roleNames() const
{
    return {{IdRole, "fontId"},       {DisplayNameRole, "displayName"}, {FamilyRole, "family"},
            {StyleRole, "styleName"}, {SelectedRole, "selected"}};
}

} // namespace halcyonite::ui
