/*
 * Serves the theme table to the views as a list whose rows are never added, removed or moved.
 * data() works out each answer when asked, from the table, the window's state, the cover manager
 * and two hovered names kept here. A change therefore needs no stored copy brought up to date:
 * setters and signal handlers call refresh() with the affected roles, and the views read those
 * again. Either source may be absent, and data() then falls back to false or an empty text.
 */
#include "ui/main/ThemeCatalogModel.h"

#include "artwork/CoverImageManager.h"
#include "ui/main/MainWindowState.h"
#include "ui/main/ThemeCatalog.h"

namespace halcyonite::ui {

ThemeCatalogModel::ThemeCatalogModel(QObject* parent) : QAbstractListModel(parent) {}

void ThemeCatalogModel::setWindowState(MainWindowState* state)
{
    if (state_ == state)
        return;
    // Cuts the old state's connections to this model, so that a state no longer shown cannot
    // trigger refreshes.
    if (state_)
        state_->disconnect(this);
    state_ = state;
    if (state_) {
        // The tool tip role goes along because data() withholds the tip from the selected theme.
        connect(state_, &MainWindowState::currentThemeChanged, this, [this] {
            refresh({SelectedRole, ShowsTooltipRole});
        });
        connect(state_, &MainWindowState::badgesChanged, this, [this] { refresh({BadgeTextRole}); });
    }
    // An empty role list means every role to Qt's views, which fits here as several roles depend
    // on the state.
    refresh({});
    emit windowStateChanged();
}

void ThemeCatalogModel::iconBarHoverChanged(bool hovering, const QString& theme)
{
    themeCardHoverChanged(hovering, theme);
    // If entering garden is reported before leaving space, the field already says garden when the
    // leave arrives; the names differ, so garden stays.
    if (hovering)
        setIconBarHoveredTheme(theme);
    else if (iconBarHoveredTheme_ == theme)
        setIconBarHoveredTheme({});
}

void ThemeCatalogModel::themeCardHoverChanged(bool hovering, const QString& theme)
{
    if (hovering)
        setHoveredCardTheme(theme);
    else if (hoveredCardTheme_ == theme)
        setHoveredCardTheme({});
}

void ThemeCatalogModel::setIconBarHoveredTheme(const QString& theme)
{
    iconBarHoveredTheme_ = theme;
    refresh({ShowsTooltipRole});
}

void ThemeCatalogModel::setHoveredCardTheme(const QString& theme)
{
    hoveredCardTheme_ = theme;
    refresh({HoveredRole});
}

void ThemeCatalogModel::setCovers(CoverImageManager* covers)
{
    if (covers_ == covers)
        return;
    // As with the window state, the old manager must stop announcing its images here.
    if (covers_)
        covers_->disconnect(this);
    covers_ = covers;
    if (covers_)
        connect(covers_, &CoverImageManager::imagesChanged, this, [this] { refresh({CoverRole, CoverPendingRole}); });
    refresh({CoverRole, CoverPendingRole});
    emit coversChanged();
}

int ThemeCatalogModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: only the invisible root has children, and a valid parent is a row, which has
    // none.
    return parent.isValid() ? 0 : static_cast<int>(ThemeCatalog::count);
}

QVariant ThemeCatalogModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    const ThemeCatalogEntry& entry = ThemeCatalog::entries()[static_cast<std::size_t>(index.row())];
    const QString id = entry.id();
    // Worked out ahead of the switch because two roles need it; without a window state no theme is
    // selected.
    const bool selected = state_ && state_->currentTheme() == id;
    switch (role) {
    case IdRole: return id;
    case LabelRole: return entry.label;
    // replace() changes the string in place, so it works on a copy and leaves the shared entry's
    // label whole.
    case CardTitleRole: return QString(entry.label).replace(QLatin1Char(' '), QLatin1Char('\n'));
    case IconRole: return entry.icon;
    case AccentRole: return entry.accent;
    case SelectedRole: return selected;
    case HoveredRole: return state_ && hoveredCardTheme_ == id;
    case ShowsTooltipRole: return state_ && !selected && iconBarHoveredTheme_ == id;
    case BadgeTextRole: return state_ ? state_->themeCardBadgeText(id) : QString();
    case CoverRole: {
        return covers_ ? covers_->imageUrl(id) : QString();
    }
    case CoverPendingRole: return covers_ && covers_->coverPending(id);
    default: return {};
    }
}

QHash<int, QByteArray> ThemeCatalogModel::roleNames() const
{
    // These names are what the QML delegates refer to, so renaming one here breaks its users
    // without a C++ error.
    return {{IdRole, "themeId"},
            {LabelRole, "label"},
            {CardTitleRole, "cardTitle"},
            {IconRole, "icon"},
            {AccentRole, "accent"},
            {SelectedRole, "selected"},
            {HoveredRole, "hovered"},
            {ShowsTooltipRole, "showsTooltip"},
            {BadgeTextRole, "badgeText"},
            {CoverRole, "cover"},
            {CoverPendingRole, "coverPending"}};
}

// Announces the whole list, rows 0 to 16 for 17 themes. A moved hover or selection touches both
// the old row and the new one, and this covers them without looking either up.
void ThemeCatalogModel::refresh(QList<int> roles)
{
    emit dataChanged(index(0), index(rowCount() - 1), roles);
}

} // namespace halcyonite::ui
