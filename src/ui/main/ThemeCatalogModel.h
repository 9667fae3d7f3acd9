#pragma once
// The theme catalogue as the icon bar and the card strip show it: one row
// per entry, in catalogue order, with what each entry looks like now
// (selected, hovered, its tool tip, its badge, its cover). Rows follow the
// window's state and the stores; the views only read the roles and call the
// state's actions (selectTheme, dismissThemeBadge) and this model's hover
// calls. The hover is kept here: the icon bar and the cards share this one
// model, and nothing outside them reads it.

#include "artwork/CoverImageManager.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace halcyonite::ui {

class MainWindowState;

class ThemeCatalogModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        halcyonite::ui::MainWindowState* windowState READ windowState WRITE setWindowState NOTIFY windowStateChanged)
    // The cover cache; none: every card shows its placeholder.
    Q_PROPERTY(halcyonite::CoverImageManager* covers READ covers WRITE setCovers NOTIFY coversChanged)

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        LabelRole,
        CardTitleRole, // the label with each space a line break
        IconRole,
        AccentRole,
        SelectedRole,
        HoveredRole,
        ShowsTooltipRole,
        BadgeTextRole,
        CoverRole,
        // No cover yet, and one is on its way from the download server: the
        // card's placeholder carries a spinner. Without a server the bundled
        // covers stand in and nothing is awaited.
        CoverPendingRole
    };
    Q_ENUM(Role)

    explicit ThemeCatalogModel(QObject* parent = nullptr);

    MainWindowState* windowState() const { return state_; }
    void setWindowState(MainWindowState* state);
    CoverImageManager* covers() const { return covers_; }
    void setCovers(CoverImageManager* covers);

    // The icon bar's hover: sets both hover fields; leaving clears a field
    // only while it still names this theme (the pointer may enter the
    // neighbour before it leaves).
    Q_INVOKABLE void iconBarHoverChanged(bool hovering, const QString& theme);
    // A card's hover (or keyboard focus): only the cards' field.
    Q_INVOKABLE void themeCardHoverChanged(bool hovering, const QString& theme);
    // The theme whose card grows, and the one whose icon shows its tool tip.
    QString hoveredCardTheme() const { return hoveredCardTheme_; }
    QString iconBarHoveredTheme() const { return iconBarHoveredTheme_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void windowStateChanged();
    void coversChanged();

private:
    void refresh(QList<int> roles);
    void setIconBarHoveredTheme(const QString& theme);
    void setHoveredCardTheme(const QString& theme);

    QPointer<MainWindowState> state_;
    QPointer<CoverImageManager> covers_;
    QString hoveredCardTheme_;
    QString iconBarHoveredTheme_;
};

} // namespace halcyonite::ui
