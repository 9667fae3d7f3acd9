/*
 * Presents one group of a panel table as a list model for its controls. A new table, group, store
 * or set of custom bindings rebuilds the list; after that, a signal from the store or the bindings
 * leads to a refresh that reports only what differs. Two lists run in step: the numbers of the
 * rows now shown, and the value last read for each. Edits go out to the store or the bindings and
 * return through that refresh, so writing does not touch the cached values.
 */
#include "ui/panels/ThemePanelModel.h"

#include "settings/SettingsStore.h"
#include "ui/controls/FloatFormat.h"
#include "ui/pickers/SegmentedOptionMembers.h"
#include "ui/panels/PanelBinding.h"
#include "ui/panels/PanelRegistry.h"

#include <QColor>

#include <algorithm>

namespace halcyonite::ui {

namespace {

QString text(std::string_view s)
{
    // The size is passed along because a string_view need not end in a null character.
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

const char* kindName(RowKind kind)
{
    switch (kind) {
    case RowKind::slider: return "slider";
    case RowKind::toggle: return "toggle";
    case RowKind::colour: return "colour";
    case RowKind::choice: return "choice";
    case RowKind::slot: return "slot";
    }
    // With no default case above, a compiler can point out a new kind that has no name yet. This
    // return serves a value that matches none.
    return "";
}

} // namespace

ThemePanelModel::ThemePanelModel(QObject* parent) : QAbstractListModel(parent) {}

SettingsStore* ThemePanelModel::store() const
{
    return store_.data();
}

void ThemePanelModel::setStore(SettingsStore* store)
{
    SettingsStore* settings = store;
    if (settings == store_)
        return;
    // Before the first store this connection is empty, and disconnecting it does nothing.
    disconnect(storeConnection_);
    store_ = settings;
    if (settings)
        storeConnection_ = connect(settings, &SettingsStore::snapshotRebuilt, this, &ThemePanelModel::refresh);
    rebind();
}

PanelCustomBindings* ThemePanelModel::custom() const
{
    return custom_.data();
}

void ThemePanelModel::setCustom(PanelCustomBindings* custom)
{
    PanelCustomBindings* bindings = custom;
    if (bindings == custom_)
        return;
    disconnect(customConnection_);
    custom_ = bindings;
    if (bindings)
        customConnection_ =
            connect(bindings, &PanelCustomBindings::customValuesChanged, this, &ThemePanelModel::refresh);
    rebind();
}

QVariant ThemePanelModel::read(const PanelRow& row) const
{
    // A custom row without bindings reads as an invalid QVariant. Any other row needs a store,
    // which is dereferenced below; visibleRows yields no rows without one, so rebind and refresh
    // keep to this.
    if (row.binding.kind == BindingKind::custom)
        return custom_ ? custom_->customValue(row.binding.key) : QVariant();
    return readPanelRow(*store_, row, windowElementIndex(row));
}

std::optional<std::int64_t> ThemePanelModel::windowElementIndex(const PanelRow& row) const
{
    if (row.binding.kind != BindingKind::element || !custom_)
        return std::nullopt;
    return custom_->windowElementIndex(row.binding.key);
}

void ThemePanelModel::setTable(const QString& id)
{
    if (id == tableId_)
        return;
    tableId_ = id;
    // The bytes are held in a named variable because the view passed to the lookup points into
    // them.
    const QByteArray utf8 = id.toUtf8();
    table_ = PanelRegistry::table(std::string_view(utf8.constData(), std::size_t(utf8.size())));
    rebind();
}

void ThemePanelModel::setGroup(int group)
{
    if (group == groupIndex_)
        return;
    // The index is stored unchecked, so group and table may be set in either order. One outside
    // the table gives no current group until a table that has it is set.
    groupIndex_ = group;
    rebind();
}

int ThemePanelModel::groupCount() const
{
    return table_ ? int(table_->groups.size()) : 0;
}

const PanelGroup* ThemePanelModel::currentGroup() const
{
    if (!table_ || groupIndex_ < 0 || groupIndex_ >= int(table_->groups.size()))
        return nullptr;
    return &table_->groups[std::size_t(groupIndex_)];
}

int ThemePanelModel::columns() const
{
    const PanelGroup* g = currentGroup();
    return g ? g->columns : 1;
}

double ThemePanelModel::spacing() const
{
    const PanelGroup* g = currentGroup();
    return g ? g->spacing : 0;
}

// A new table, group or store: the rows are different ones, so this is the
// one place the model resets.
void ThemePanelModel::rebind()
{
    beginResetModel();
    visible_ = visibleRows();
    values_.clear();
    const PanelGroup* g = currentGroup();
    for (int r : visible_)
        values_.push_back(read(g->rows[std::size_t(r)]));
    // The old states are taken before they are overwritten, so the signals below are sent only for
    // a real turn.
    const bool wasShown = shown();
    const bool wasLocked = locked_;
    groupShown_ = store_ && g && isShown(*store_, g->shown);
    locked_ = store_ && g && isLocked(*store_, g->locked);
    endResetModel();
    // Sent after the reset has ended, so a handler that reads the model finds the new rows and
    // states.
    emit bindingChanged();
    if (wasShown != shown())
        emit shownChanged();
    if (wasLocked != locked_)
        emit lockedChanged();
    updateHeader();
}

std::vector<int> ThemePanelModel::visibleRows() const
{
    std::vector<int> rows;
    const PanelGroup* g = currentGroup();
    // A hidden group holds no rows, so its controls go with it.
    if (!store_ || !g || !isShown(*store_, g->shown))
        return rows;
    // Row numbers are gathered in rising order, which the binary searches in refresh depend on.
    for (std::size_t r = 0; r < g->rows.size(); ++r)
        if (isShown(*store_, g->rows[r].shown))
            rows.push_back(int(r));
    return rows;
}

void ThemePanelModel::refresh()
{
    const PanelGroup* g = currentGroup();
    if (!store_ || !g)
        return;
    const bool wasShown = shown();
    groupShown_ = isShown(*store_, g->shown);

    // Rows whose condition turned: removed from the back, so the positions
    // still to come hold; then inserted in table order.
    const std::vector<int> next = visibleRows();
    // With rows {0, 2, 3} shown and {0, 1, 3} wanted, row 2 leaves position 1, which gives {0, 3};
    // the second loop then inserts row 1 at position 1.
    for (int i = int(visible_.size()) - 1; i >= 0; --i) {
        if (!std::binary_search(next.begin(), next.end(), visible_[std::size_t(i)])) {
            beginRemoveRows({}, i, i);
            visible_.erase(visible_.begin() + i);
            values_.erase(values_.begin() + i);
            endRemoveRows();
        }
    }
    for (int r : next) {
        const auto at = std::lower_bound(visible_.begin(), visible_.end(), r);
        if (at != visible_.end() && *at == r)
            continue;
        // The position is kept as a number because the insert below invalidates `at`, and
        // `values_` needs the same place to stay in step.
        const int i = int(at - visible_.begin());
        beginInsertRows({}, i, i);
        visible_.insert(at, r);
        values_.insert(values_.begin() + i, read(g->rows[std::size_t(r)]));
        endInsertRows();
    }

    // Both lists now match `next`, so comparing position by position is enough. A value that reads
    // the same sends nothing, and an unrelated settings change leaves its control alone.
    for (std::size_t i = 0; i < visible_.size(); ++i) {
        QVariant now = read(g->rows[std::size_t(visible_[i])]);
        if (now != values_[i]) {
            values_[i] = std::move(now);
            const QModelIndex at = index(int(i));
            emit dataChanged(at, at, {ValueRole, ValueTextRole});
        }
    }
    if (wasShown != shown()) {
        emit shownChanged();
        // Sent only when a condition turns while the group is bound; rebind reports a change with
        // shownChanged alone.
        if (shown())
            emit turnedShown();
    }
    const bool lockedNow = isLocked(*store_, g->locked);
    if (lockedNow != locked_) {
        locked_ = lockedNow;
        // The lock holds for the whole group, so one range covers the rows. An empty list has no
        // first or last index to name.
        if (!visible_.empty())
            emit dataChanged(index(0), index(int(visible_.size()) - 1), {EnabledRole});
        emit lockedChanged();
    }
    updateHeader();
}

PanelGroupHeader ThemePanelModel::readHeader() const
{
    const PanelGroup* g = currentGroup();
    if (!store_ || !g || !g->header.isSet())
        return {};
    const Disclosure& h = g->header;
    const bool locked = isLocked(*store_, h.locked);
    return {.title = text(h.title),
            .icon = text(h.icon),
            .isOn = readPanelRow(*store_, toggle(h.title, h.enable, {})).toBool(),
            .locked = locked,
            .switchLocked = locked || isLocked(*store_, h.switchLocked),
            .expandedCell = text(h.expandedCell),
            .groups = h.groups};
}

void ThemePanelModel::updateHeader()
{
    PanelGroupHeader next = readHeader();
    // The header is compared as a whole, so several changed parts lead to a single signal.
    if (next == header_)
        return;
    header_ = std::move(next);
    emit headerChanged();
}

void ThemePanelModel::setHeaderOn(bool on)
{
    const PanelGroup* g = currentGroup();
    if (!store_ || !g || !g->header.isSet() || header_.switchLocked)
        return;
    if (header_.isOn == on)
        return;
    // `header_` is not changed here; it follows when the store reports a new snapshot and refresh
    // reads it.
    writePanelRow(*store_, toggle(g->header.title, g->header.enable, {}), on);
}

// Takes a position in the visible list, not in the table: with rows {0, 2} shown, position 1 is
// table row 2. Null for a position outside the list.
const PanelRow* ThemePanelModel::panelRow(int row) const
{
    const PanelGroup* g = currentGroup();
    if (!g || row < 0 || row >= int(visible_.size()))
        return nullptr;
    return &g->rows[std::size_t(visible_[std::size_t(row)])];
}

void ThemePanelModel::setValue(int row, const QVariant& value)
{
    const PanelRow* panel = panelRow(row);
    // A locked group takes no input, whatever reaches it.
    if (!panel || !store_ || locked_)
        return;
    // A control handing back the value it was shown (as a slider does when
    // the model's answer reaches it) writes nothing: that keeps one write
    // per change, and a value stored outside the range stays until moved.
    if (value == values_[std::size_t(row)])
        return;
    if (panel->binding.kind == BindingKind::custom) {
        if (custom_)
            custom_->setCustomValue(panel->binding.key, value);
        return;
    }
    // The cached value stays as it was until refresh reads the new one, which is how the view
    // learns of the edit.
    writePanelRow(*store_, *panel, value, windowElementIndex(*panel));
}

int ThemePanelModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so a valid parent, which is itself a row, has no children.
    return parent.isValid() ? 0 : int(visible_.size());
}

QVariant ThemePanelModel::data(const QModelIndex& index, int role) const
{
    // An invalid index has row -1, so it ends here as well.
    const PanelRow* row = panelRow(index.row());
    if (!row)
        return {};
    switch (role) {
    case KindRole: return QString::fromLatin1(kindName(row->kind));
    case LabelRole: return text(row->label);
    case ValueRole: return values_[std::size_t(index.row())];
    case FromRole: return row->min;
    case ToRole: return row->max;
    case FormatRole: return text(row->format);
    case InfoTextRole: return text(row->info);
    case SubtitleRole: return text(row->style.subtitle);
    case AccentRole:
        return row->style.accent.isSet()
            ? QVariant(QColor::fromRgbF(row->style.accent.red, row->style.accent.green, row->style.accent.blue))
            : QVariant();
    case EnabledRole: return !locked_;
    case OptionsRole: return text(row->style.member);
    case SlotRole:
        // Other kinds answer with an empty string, not an invalid value, so the view always
        // receives text for this role.
        if (row->kind != RowKind::slot)
            return QString();
        return text(row->binding.key);
    case MinHeightRole: return row->style.minHeight;
    case ValueTextRole: {
        const QVariant& value = values_[std::size_t(index.row())];
        if (row->kind == RowKind::choice)
            return segmentedCaseLabel(text(row->style.member), value.toString());
        // Only a floating-point value with a format is put into words; a switch, a colour or a
        // value that could not be read gets an empty text.
        if (!row->format.empty() && (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float))
            return FloatFormat::parse(text(row->format)).spoken(value.toDouble());
        return QString();
    }
    }
    return {};
}

QHash<int, QByteArray> ThemePanelModel::roleNames() const
{
    return {{KindRole, "kind"},
            {LabelRole, "label"},
            {ValueRole, "value"},
            {FromRole, "from"},
            {ToRole, "to"},
            {FormatRole, "format"},
            {InfoTextRole, "infoText"},
            {SubtitleRole, "subtitle"},
            {AccentRole, "accent"},
            {EnabledRole, "enabled"},
            {OptionsRole, "options"},
            {SlotRole, "slot"},
            {MinHeightRole, "minHeight"},
            {ValueTextRole, "valueText"}};
}

} // namespace halcyonite::ui
