/*
 * Serves one row of the segmented control table as a list model and keeps its selection in step
 * with a bound setting. The binding is either a store with a settings key or a property of a
 * target object; the store wins when both are set. Changes from outside arrive through refresh()
 * and only move the highlight, while choose() also writes. Colours are worked out on each read
 * from the table row and the dark flag.
 */
#include "ui/pickers/SegmentedOptionModel.h"

#include "settings/PayloadKeyTable.h"
#include "settings/SettingsStore.h"
#include "ui/controls/ModelProperty.h"

#include <QMetaProperty>

namespace halcyonite::ui {

namespace {

// Shared by all models in the process: member name first, then raw value, then the picture's
// address.
QHash<QString, QHash<QString, QUrl>>& previewImages()
{
    static QHash<QString, QHash<QString, QUrl>> images;
    return images;
}

QColor withAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}

// Black ink in the light scheme and white in the dark one, each with its own opacity.
QColor ink(bool dark, double light, double darkOpacity)
{
    return dark ? QColor::fromRgbF(1, 1, 1, float(darkOpacity)) : QColor::fromRgbF(0, 0, 0, float(light));
}

} // namespace

SegmentedOptionModel::SegmentedOptionModel(QObject* parent) : QAbstractListModel(parent) {}

void SegmentedOptionModel::setPreviewImages(const QString& member, const QHash<QString, QUrl>& images)
{
    // Replaces the member's whole set of pictures. No model signals a change here, so the pictures
    // need to be in place before a view reads them.
    previewImages().insert(member, images);
}

void SegmentedOptionModel::setMember(const QString& member)
{
    if (member == member_)
        return;
    // The row count depends on memberRow_, so the name and the row change inside the reset. An
    // unknown name gives a null row and an empty list.
    beginResetModel();
    member_ = member;
    memberRow_ = findSegmentedOptionMember(member);
    endResetModel();
    emit memberChanged();
    emit appearanceChanged();
    // Comes after the row is set, because a target's value is turned into raw text by the row's
    // converter.
    readBinding();
}

void SegmentedOptionModel::setSelection(const QString& selection)
{
    // Moves the highlight without writing to the binding, unlike choose().
    showSelection(selection);
}

void SegmentedOptionModel::showSelection(const QString& selection)
{
    if (selection == selection_)
        return;
    const int before = indexOf(selection_);
    const int after = indexOf(selection);
    selection_ = selection;
    // Only the row losing the highlight and the row gaining it are re-read: going from the second
    // tile to the fourth signals rows 1 and 3. A value that is no case has index -1 and is
    // skipped.
    for (int row : {before, after})
        if (row >= 0)
            emit dataChanged(index(row), index(row), {SelectedRole});
    emit selectionChanged();
}

SettingsStore* SegmentedOptionModel::store() const
{
    return store_.data();
}

void SegmentedOptionModel::setStore(SettingsStore* store)
{
    if (!rebindStore(store_, store, this))
        return;
    rebind();
}

void SegmentedOptionModel::setSettingsKey(const QString& key)
{
    if (updateProperty(this, settingsKey_, key, &SegmentedOptionModel::bindingChanged))
        readBinding();
}

void SegmentedOptionModel::setTarget(QObject* target)
{
    if (target == target_)
        return;
    // Cuts the old target's connections before the pointer is replaced; otherwise its changes
    // would still call refresh().
    if (target_)
        disconnect(target_, nullptr, this, nullptr);
    target_ = target;
    rebind();
}

void SegmentedOptionModel::setTargetProperty(const QString& name)
{
    if (name == targetProperty_)
        return;
    targetProperty_ = name;
    rebind();
}

void SegmentedOptionModel::setDark(bool dark)
{
    updateProperty(this, dark_, dark, &SegmentedOptionModel::appearanceChanged);
}

void SegmentedOptionModel::rebind()
{
    if (store_) {
        // Old connections go first, so repeated calls do not stack up and run refresh() several
        // times for one change.
        disconnect(store_, nullptr, this, nullptr);
        followEveryStoreChange(*store_, this, "refresh()");
    }
    if (target_) {
        disconnect(target_, nullptr, this, nullptr);
        const QMetaObject* meta = target_->metaObject();
        // An unknown property name gives index -1 and so an invalid property, which the next check
        // rejects. A property without a notify signal is not followed, but readBinding() can still
        // read it.
        const QMetaProperty property = meta->property(meta->indexOfProperty(targetProperty_.toUtf8().constData()));
        if (property.isValid() && property.hasNotifySignal())
            connect(target_, property.notifySignal(), this,
                    metaObject()->method(metaObject()->indexOfMethod("refresh()")));
    }
    emit bindingChanged();
    readBinding();
}

void SegmentedOptionModel::refresh()
{
    readBinding();
}

void SegmentedOptionModel::readBinding()
{
    // A store with a key settles the matter here: even when the key is unknown or not a choice,
    // the target is not consulted.
    if (store_ && !settingsKey_.isEmpty()) {
        const PayloadKey* key = findPayloadKey(settingsKey_.toStdString());
        if (key && key->rule == PayloadRule::choice) {
            const PayloadValue value = key->read(store_->values());
            // A value held as any type other than text leaves the current selection alone.
            if (const QString* raw = std::get_if<QString>(&value))
                showSelection(*raw);
        }
        return;
    }
    if (target_ && memberRow_ && !targetProperty_.isEmpty()) {
        const QString raw = memberRow_->fromVariant(target_->property(targetProperty_.toUtf8().constData()));
        // An empty result means the property is missing or holds another type, and the selection
        // stays as it was.
        if (!raw.isEmpty())
            showSelection(raw);
    }
}

void SegmentedOptionModel::writeBinding(const QString& rawValue)
{
    // Follows the same precedence as readBinding(), so a pick is written to the place it is read
    // from.
    if (store_ && !settingsKey_.isEmpty()) {
        if (const PayloadKey* key = findPayloadKey(settingsKey_.toStdString()); key && key->rule == PayloadRule::choice)
            store_->writePayloadKey(*key, PayloadValue(rawValue));
        return;
    }
    if (target_ && memberRow_ && !targetProperty_.isEmpty())
        target_->setProperty(targetProperty_.toUtf8().constData(), memberRow_->toVariant(rawValue));
}

void SegmentedOptionModel::choose(int row)
{
    if (!memberRow_ || row < 0 || row >= rowCount())
        return;
    const QString raw = memberRow_->rawValues.at(row);
    // The highlight moves at once, then the value is written and read back. If the bound side ends
    // up holding another readable value, such as a target whose setter keeps the old one, the
    // highlight follows that value. The picked signal still carries the tile that was chosen.
    showSelection(raw);
    writeBinding(raw);
    readBinding();
    emit picked(raw);
}

int SegmentedOptionModel::indexOf(const QString& rawValue) const
{
    return memberRow_ ? int(memberRow_->rawValues.indexOf(rawValue)) : -1;
}

QString SegmentedOptionModel::layout() const
{
    const std::string_view name = layoutName(memberRow_ ? memberRow_->layout : SegmentLabelLayout::text);
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

int SegmentedOptionModel::columns() const
{
    // The six glyph shapes fill two rows of three; the other layouts put all their tiles in one
    // row, and without a member there are no columns.
    if (memberRow_ && memberRow_->layout == SegmentLabelLayout::gridTile)
        return 3;
    return rowCount();
}

QColor SegmentedOptionModel::selectedFill() const
{
    if (!memberRow_)
        return {};
    // The table's colour is copied before its opacity is set, so the shared row stays unchanged.
    return withAlpha(memberRow_->fillAccent, dark_ ? memberRow_->selectedFillDark : memberRow_->selectedFillLight);
}

QColor SegmentedOptionModel::unselectedFill() const
{
    return QColor::fromRgbF(1, 1, 1, dark_ ? 0.06f : 0.96f);
}

QColor SegmentedOptionModel::selectedBorder() const
{
    return memberRow_ ? withAlpha(memberRow_->borderAccent, memberRow_->selectedBorder) : QColor();
}

QColor SegmentedOptionModel::unselectedBorder() const
{
    return ink(dark_, 0.10, 0.08);
}

QColor SegmentedOptionModel::selectedText() const
{
    return ink(dark_, 0.92, 0.96);
}

QColor SegmentedOptionModel::unselectedText() const
{
    // Without a member, the light opacity falls back to 0.64, the default the table rows use too.
    return ink(dark_, memberRow_ ? memberRow_->unselectedTextLight : 0.64, 0.55);
}

int SegmentedOptionModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !memberRow_ ? 0 : int(memberRow_->rawValues.size());
}

QVariant SegmentedOptionModel::data(const QModelIndex& index, int role) const
{
    // Checking the row here is what lets the raw values below be read with at(), which demands a
    // valid position.
    if (!memberRow_ || !index.isValid() || index.row() >= rowCount())
        return {};
    const int row = index.row();
    switch (role) {
    case ValueRole: return memberRow_->rawValues.at(row);
    case Qt::DisplayRole:
    case LabelRole: return memberRow_->labels.value(row);
    // Members without symbols have an empty list, for which value() gives an empty string.
    case SymbolRole: return memberRow_->symbols.value(row);
    case SelectedRole: return memberRow_->rawValues.at(row) == selection_;
    // A member or case with no registered picture gives an empty QUrl, and the lookups add no
    // entries to the shared hash.
    case PreviewRole: return previewImages().value(member_).value(memberRow_->rawValues.at(row));
    default: return {};
    }
}

QHash<int, QByteArray> SegmentedOptionModel::roleNames() const
{
    return {{ValueRole, "value"},
            {LabelRole, "label"},
            {SymbolRole, "symbol"},
            {SelectedRole, "selected"},
            {PreviewRole, "preview"}};
}

} // namespace halcyonite::ui
