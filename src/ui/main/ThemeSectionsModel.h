#pragma once
// The parameter sections of the current theme (ThemeSections), as rows the
// Wallpapers page repeats: title, symbol, the panel's QML type name and
// whether the row is the Autopilot section. Rebuilt when the theme changes.

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include "ui/main/ThemeSections.h"

namespace halcyonite::ui {

class MainWindowState;

class ThemeSectionsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        halcyonite::ui::MainWindowState* windowState READ windowState WRITE setWindowState NOTIFY windowStateChanged)

public:
    enum Role { TitleRole = Qt::UserRole + 1, IconRole, PanelRole, IsAutoPilotRole };

    explicit ThemeSectionsModel(QObject* parent = nullptr);

    MainWindowState* windowState() const { return state_; }
    void setWindowState(MainWindowState* state);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void windowStateChanged();

private:
    void rebuild();

    QPointer<MainWindowState> state_;
    std::vector<ThemeSection> sections_;
};

} // namespace halcyonite::ui
