/*
 * Builds the sorted list of usable fonts once, names a stored font for display, and serves the
 * list to a picker. The default constructor copies the shared list, while the other takes a list
 * from its caller; both end in the same filtering. Rows pass through candidateAt() to reach
 * options_, which stays unchanged after construction. The selection is matched against option ids,
 * separately from the search, so a selected face hidden by the query still has its name, family
 * and style.
 */
#include "ui/pickers/NeonFontPickerModel.h"

#include "platform/FontCatalog.h"

#include <QCollator>

#include <algorithm>

namespace halcyonite::ui {

namespace {

std::vector<FontOption> loadFontOptions()
{
    std::vector<FontOption> options;
    for (const platform::FontFace& face : platform::FontCatalog::installedFaces()) {
        // A face with no PostScript name has no value to store, and one that yields no font at
        // size 13 cannot be drawn, so neither is offered.
        if (face.postScriptName.isEmpty() || !platform::FontCatalog::font(face.postScriptName, 13))
            continue;
        // Family "Sans" with style "Bold" reads "Sans Bold"; without a style the family stands
        // alone, with no trailing space.
        const QString display = face.styleName.isEmpty() ? face.family : face.family + u' ' + face.styleName;
        options.push_back({face.postScriptName, display, face.family, face.styleName});
    }
    sortFontOptions(options);
    return options;
}

} // namespace

void sortFontOptions(std::vector<FontOption>& options)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Ids are compared only when the display names tie. Ids that also compare equal, such as two
    // differing only in letter case, keep their incoming order because the sort is stable.
    std::stable_sort(options.begin(), options.end(), [&](const FontOption& a, const FontOption& b) {
        const int byName = collator.compare(a.displayName, b.displayName);
        if (byName != 0)
            return byName < 0;
        return collator.compare(a.id, b.id) < 0;
    });
}

const std::vector<FontOption>& installedFontOptions()
{
    // A function-local static is initialised once even when threads race to the first call; later
    // calls only read it.
    static const std::vector<FontOption> options = loadFontOptions();
    return options;
}

QString fontDisplayName(const std::vector<FontOption>& options, const QString& name)
{
    const auto listed = [&options](const QString& id) {
        return std::find_if(options.begin(), options.end(), [&id](const FontOption& o) { return o.id == id; });
    };
    // An exact id match comes first, so a listed face is named without asking the catalogue.
    if (const auto option = listed(name); option != options.end())
        return option->displayName;
    const auto face = platform::FontCatalog::find(name);
    if (!face || face->family.isEmpty())
        return name;
    // The resolved face may itself be in the list, and then its listed name is used so both places
    // read alike. The check for an empty PostScript name prevents a match with an option whose id
    // is empty.
    if (const auto option = listed(face->postScriptName); !face->postScriptName.isEmpty() && option != options.end())
        return option->displayName;
    return face->styleName.isEmpty() ? face->family : face->family + u' ' + face->styleName;
}

NeonFontPickerModel::NeonFontPickerModel(QObject* parent) : NeonFontPickerModel(installedFontOptions(), parent) {}

NeonFontPickerModel::NeonFontPickerModel(std::vector<FontOption> options, QObject* parent)
    : SearchablePickerModel(parent), options_(std::move(options))
{
    // Runs after options_ has been moved into place, since filtering reads its size and texts.
    refilter();
}

const FontOption* NeonFontPickerModel::selectedOption() const
{
    // The returned pointer refers into options_, so it lives no longer than the model.
    for (const FontOption& option : options_)
        if (option.id == selection())
            return &option;
    return nullptr;
}

QString NeonFontPickerModel::selectedDisplayName() const
{
    // This can give a name where selectedFamily() and selectedStyle() are empty: those two need a
    // listed id, while this also resolves names through the catalogue.
    return fontDisplayName(options_, selection());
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

QStringList NeonFontPickerModel::searchTexts(int candidate) const
{
    const FontOption& option = options_[std::size_t(candidate)];
    return {option.displayName, option.id};
}

QString NeonFontPickerModel::idAt(int row) const
{
    const int candidate = candidateAt(row);
    return candidate < 0 ? QString() : options_[std::size_t(candidate)].id;
}

QVariant NeonFontPickerModel::data(const QModelIndex& index, int role) const
{
    const int candidate = index.isValid() ? candidateAt(index.row()) : -1;
    if (candidate < 0)
        return {};
    const FontOption& option = options_[std::size_t(candidate)];
    switch (role) {
    case IdRole: return option.id;
    case Qt::DisplayRole:
    case DisplayNameRole: return option.displayName;
    case FamilyRole: return option.family;
    case StyleRole: return option.styleName;
    case SelectedRole: return option.id == selection();
    default: return {};
    }
}

QHash<int, QByteArray> NeonFontPickerModel::roleNames() const
{
    return {{IdRole, "fontId"},
            {DisplayNameRole, "displayName"},
            {FamilyRole, "family"},
            {StyleRole, "styleName"},
            {SelectedRole, "selected"}};
}

} // namespace halcyonite::ui
