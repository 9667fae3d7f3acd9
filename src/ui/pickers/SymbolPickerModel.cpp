/*
 * Feeds a grid with the symbol names whose artwork draws and narrows it as the query changes. The
 * catalogue stays fixed for the life of a model; setQuery searches it afresh and hands the matches
 * to showKeptRows together with the shown list, which count, rowCount and data read.
 */
#include "ui/pickers/SymbolPickerModel.h"

#include "platform/SymbolImage.h"
#include "ui/pickers/PickerSearch.h"

#include <QImage>

namespace halcyonite::ui {

QStringList symbolCatalogue(const QStringList& names, const std::function<bool(const QString&)>& draws)
{
    QStringList kept;
    for (const QString& name : names)
        if (draws(name))
            kept << name;
    if (kept.isEmpty())
        return {"sparkles", "circle.fill", "square.fill", "triangle.fill", "diamond.fill", "hexagon.fill", "star.fill"};
    return kept;
}

const QStringList& installedSymbolCatalogue()
{
    static const QStringList catalogue = symbolCatalogue(platform::SymbolImage::names(), [](const QString& name) {
        // A name counts as drawable when rendering it at 16 by 16 gives a non-null image.
        return !platform::SymbolImage::image(name, {16, 16}, {0, 0, 16, 16}).isNull();
    });
    return catalogue;
}

SymbolPickerModel::SymbolPickerModel(QObject* parent) : SymbolPickerModel(installedSymbolCatalogue(), parent) {}

// shown_ copies the member, not the parameter, which has already been moved from. This relies on
// catalogue_ being declared before shown_ in the class.
SymbolPickerModel::SymbolPickerModel(QStringList catalogue, QObject* parent)
    : QAbstractListModel(parent), catalogue_(std::move(catalogue)), shown_(catalogue_)
{}

void SymbolPickerModel::setQuery(const QString& query)
{
    if (query == query_)
        return;
    query_ = query;
    QStringList shown;
    for (const int candidate : pickerSearch(query_, int(catalogue_.size()),
                                            [this](int candidate) { return QStringList{catalogue_.at(candidate)}; }))
        shown << catalogue_.at(candidate);
    if (showKeptRows(shown_, std::move(shown), [this](const auto& change) {
            // The reset has to bracket the row change, so that attached views drop their old
            // indexes before they read again.
            beginResetModel();
            change();
            endResetModel();
        }))
        emit countChanged();
    emit queryChanged();
}

int SymbolPickerModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant SymbolPickerModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count() || (role != NameRole && role != Qt::DisplayRole))
        return {};
    return shown_.at(index.row());
}

} // namespace halcyonite::ui
