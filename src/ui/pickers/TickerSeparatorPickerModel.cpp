/*
 * Lists a fixed set of separators and marks the one equal to the stored selection. The rows sit in
 * one shared constant table, so nothing here inserts or resets; the selection comes from the base
 * class and is compared by value whenever a label or role is read.
 */
#include "ui/pickers/TickerSeparatorPickerModel.h"

#include <array>

namespace halcyonite::ui {

namespace {

struct SeparatorOption {
    QString value;
    QString label;
};

const std::array<SeparatorOption, 7>& options()
{
    static const std::array<SeparatorOption, 7> list{{
        {QStringLiteral("\u2D58"), QStringLiteral("\u2D58")},
        {QStringLiteral("\u25CF"), QStringLiteral("\u25CF")},
        {QStringLiteral("\u2609"), QStringLiteral("\u2609")},
        {QStringLiteral("\u22B9"), QStringLiteral("\u22B9")},
        {QStringLiteral("\u27E1"), QStringLiteral("\u27E1")},
        {QStringLiteral("\u2022"), QStringLiteral("\u2022")},
        {QString(), QStringLiteral("None")},
    }};
    return list;
}

} // namespace

// An empty selection equals the value of the last row and gives "None", while "*" matches no row
// and comes back unchanged.
QString TickerSeparatorPickerModel::shownLabel() const
{
    for (const SeparatorOption& option : options())
        if (option.value == selection())
            return option.label;
    return selection();
}

int TickerSeparatorPickerModel::count() const
{
    return int(options().size());
}

QString TickerSeparatorPickerModel::valueAt(int row) const
{
    return row >= 0 && row < count() ? options()[std::size_t(row)].value : QString();
}

int TickerSeparatorPickerModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant TickerSeparatorPickerModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const SeparatorOption& option = options()[std::size_t(index.row())];
    switch (role) {
    // The last row holds a null QString; it is handed out as an empty but non-null string.
    case ValueRole: return option.value.isNull() ? QStringLiteral("") : option.value;
    case Qt::DisplayRole:
    case LabelRole: return option.label;
    // QString compares null and empty as equal, so an empty selection marks the "None" row in
    // either form.
    case SelectedRole: return option.value == selection();
    case IsNoneRole: return option.value.isEmpty();
    default: return {};
    }
}

QHash<int, QByteArray> TickerSeparatorPickerModel::roleNames() const
{
    return {{ValueRole, "value"}, {LabelRole, "label"}, {SelectedRole, "selected"}, {IsNoneRole, "isNone"}};
}

} // namespace halcyonite::ui
