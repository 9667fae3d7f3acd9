/*
 * Lists the built-in math presets for a picker by joining three sources: the enumeration's raw
 * values, the shared preset texts, and the base class's filtered rows. A row number from a view
 * goes through candidateAt() to become an index into presets_, and that index leads to the preset
 * and its texts. The selection is compared as raw text, so it need not match any row.
 */
#include "ui/pickers/MathFunctionPickerModel.h"

#include "ui/pickers/MathPresetTexts.h"

namespace halcyonite::ui {

namespace {

QString rawText(MathFunctionPreset preset)
{
    const std::string_view raw = rawValue(preset);
    return QString::fromLatin1(raw.data(), qsizetype(raw.size()));
}

} // namespace

MathFunctionPickerModel::MathFunctionPickerModel(QObject* parent) : SearchablePickerModel(parent)
{
    // Candidate numbers are positions in presets_, so the vector must be full before refilter()
    // asks for the count and the search texts.
    for (MathFunctionPreset preset : allCases<MathFunctionPreset>())
        if (preset != MathFunctionPreset::custom)
            presets_.push_back(preset);
    refilter();
}

QString MathFunctionPickerModel::selectedName() const
{
    // The custom preset still parses here although it has no row, so its name is found; text that
    // parses to no preset is returned unchanged.
    const auto preset = parseEnum<MathFunctionPreset>(selection().toStdString());
    return preset ? mathPresetTexts(*preset).displayName : selection();
}

QStringList MathFunctionPickerModel::searchTexts(int candidate) const
{
    const MathPresetTexts& texts = mathPresetTexts(presets_[std::size_t(candidate)]);
    return {texts.displayName, texts.latex};
}

QString MathFunctionPickerModel::valueAt(int row) const
{
    const int candidate = candidateAt(row);
    return candidate < 0 ? QString() : rawText(presets_[std::size_t(candidate)]);
}

QVariant MathFunctionPickerModel::data(const QModelIndex& index, int role) const
{
    // An invalid index and a row outside the filtered list both end as -1, which keeps presets_
    // from being indexed out of range.
    const int candidate = index.isValid() ? candidateAt(index.row()) : -1;
    if (candidate < 0)
        return {};
    const MathFunctionPreset preset = presets_[std::size_t(candidate)];
    const MathPresetTexts& texts = mathPresetTexts(preset);
    switch (role) {
    case ValueRole: return rawText(preset);
    case Qt::DisplayRole:
    case NameRole: return texts.displayName;
    case FormulaRole: return texts.plainFormula;
    case LatexRole: return texts.latex;
    case SelectedRole: return rawText(preset) == selection();
    default: return {};
    }
}

QHash<int, QByteArray> MathFunctionPickerModel::roleNames() const
{
    return {{ValueRole, "value"},
            {NameRole, "name"},
            {FormulaRole, "formula"},
            {LatexRole, "latex"},
            {SelectedRole, "selected"}};
}

} // namespace halcyonite::ui
