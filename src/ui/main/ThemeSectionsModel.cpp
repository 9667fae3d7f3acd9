/*
 * Serves the sections of the window's current theme as list rows. Setting the window state and
 * every later theme change both end in rebuild, which replaces the stored sections inside a model
 * reset; the row count and the row data are then answered from that stored list alone.
 */
#include "ui/main/ThemeSectionsModel.h"

#include "settings/SettingsStore.h"
#include "ui/main/MainWindowState.h"

namespace halcyonite::ui {

ThemeSectionsModel::ThemeSectionsModel(QObject* parent) : QAbstractListModel(parent) {}

void ThemeSectionsModel::setWindowState(MainWindowState* state)
{
    if (state_ == state)
        return;
    // Without this the previous state would go on triggering rebuilds here. A state that was
    // destroyed meanwhile reads as null through the QPointer and is skipped.
    if (state_)
        state_->disconnect(this);
    state_ = state;
    if (state_)
        connect(state_, &MainWindowState::currentThemeChanged, this, &ThemeSectionsModel::rebuild);
    rebuild();
    emit windowStateChanged();
}

void ThemeSectionsModel::rebuild()
{
    beginResetModel();
    sections_ = state_ ? ThemeSections::forTheme(state_->settings().theme()) : std::vector<ThemeSection>{};
    endResetModel();
}

int ThemeSectionsModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(sections_.size());
}

QVariant ThemeSectionsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    const ThemeSection& section = sections_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case TitleRole: return section.title;
    case IconRole: return section.icon;
    case PanelRole: return section.panel;
    case IsAutoPilotRole: return section.isAutoPilot;
    default: return {};
    }
}

QHash<int, QByteArray> ThemeSectionsModel::roleNames() const
{
    return {{TitleRole, "title"}, {IconRole, "icon"}, {PanelRole, "panel"}, {IsAutoPilotRole, "isAutoPilot"}};
}

} // namespace halcyonite::ui
