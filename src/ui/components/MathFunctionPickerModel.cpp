/*
 * Filters the presets into a list model and marks the selected one. refilter rebuilds shown_,
 * which the row methods index; the constructor runs it once, so the list starts with every preset
 * but custom. The selection is kept as text apart from the filter, so it survives a search that
 * hides its row.
 */
#include "ui/components/MathFunctionPickerModel.h"

#include "ui/components/MathPresetTexts.h"

namespace halcyonite::ui {

namespace {

QString rawText(MathFunctionPreset preset)
{
    const std::string_view raw = rawValue(preset);
    // A string_view need not end in a null character, so the length is passed along.
    return QString::fromLatin1(raw.data(), qsizetype(raw.size()));
}

} // namespace

MathFunctionPickerModel::MathFunctionPickerModel(QObject* parent) : QAbstractListModel(parent)
{
    refilter();
}

void MathFunctionPickerModel::setQuery(const QString& query)
{
    if (query == query_)
        return;
    query_ = query;
    refilter();
    emit queryChanged();
}

void MathFunctionPickerModel::setSelection(const QString& selection)
{
    if (selection == selection_)
        return;
    selection_ = selection;
    // The mark leaves one row and may appear on another, so the whole range is reported. An empty
    // list has no first or last index to report.
    if (!shown_.empty())
        emit dataChanged(index(0), index(int(shown_.size()) - 1), {SelectedRole});
    emit selectionChanged();
}

QString MathFunctionPickerModel::selectedName() const
{
    // Text that names no preset is returned unchanged.
    const auto preset = parseEnum<MathFunctionPreset>(selection_.toStdString());
    return preset ? mathPresetTexts(*preset).displayName : selection_;
}

void MathFunctionPickerModel::refilter()
{
    const QString needle = query_.trimmed();
    std::vector<MathFunctionPreset> shown;
    for (MathFunctionPreset preset : allCases<MathFunctionPreset>()) {
        if (preset == MathFunctionPreset::custom)
            continue;
        const MathPresetTexts& texts = mathPresetTexts(preset);
        if (needle.isEmpty() || texts.displayName.contains(needle, Qt::CaseInsensitive) ||
            texts.latex.contains(needle, Qt::CaseInsensitive))
            shown.push_back(preset);
    }
    // Adding a trailing space to the query, for example, gives the same rows; stopping here spares
    // attached views a reset.
    if (shown == shown_)
        return;
    // shown_ may change only between these two calls. countChanged follows even when one preset
    // merely replaces another and the count stays the same.
    beginResetModel();
    shown_ = std::move(shown);
    endResetModel();
    emit countChanged();
}

QString MathFunctionPickerModel::valueAt(int row) const
{
    return row >= 0 && row < count() ? rawText(shown_[std::size_t(row)]) : QString();
}

int MathFunctionPickerModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant MathFunctionPickerModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const MathFunctionPreset preset = shown_[std::size_t(index.row())];
    const MathPresetTexts& texts = mathPresetTexts(preset);
    switch (role) {
    case ValueRole: return rawText(preset);
    case Qt::DisplayRole:
    case NameRole: return texts.displayName;
    case FormulaRole: return texts.plainFormula;
    case LatexRole: return texts.latex;
    case SelectedRole: return rawText(preset) == selection_;
    default: return {};
    }
}

// These names replace the base class's set, so QML delegates see just these five, and the display
// role has no name of its own.
QHash<int, QByteArray> MathFunctionPickerModel::roleNames() const
{
    return {{ValueRole, "value"}, {NameRole, "name"}, {FormulaRole, "formula"}, {LatexRole, "latex"},
            {SelectedRole, "selected"}};
}

} // namespace halcyonite::ui
