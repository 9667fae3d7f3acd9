#pragma once
// The main window's menus (MainWindowMenus) as the window's QML menu bar
// reads them (MainWindowMenu, MainWindowMenuRow). `trigger(path)` runs the
// row at that path ("1/4/2": menu, row, submenu row) of the table as it is
// when picked. The list is announced again whenever a setting the
// rows show changes, after the current event (a row's own action may change
// it while its menu is open).
//
// The keys are not shortcuts here: MainWindowMenus::installShortcuts makes
// them, once, so a key is never claimed twice.

#include "app/MainWindowMenuRow.h"
#include "app/MainWindowMenus.h"

#include <QList>
#include <QObject>

namespace halcyonite {

class MainWindowCommands : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<halcyonite::MainWindowMenu> menus READ menus NOTIFY menusChanged)

public:
    MainWindowCommands(SettingsStore& settings, MainWindowMenus menus, QObject* parent = nullptr);

    QList<MainWindowMenu> menus() const;
    Q_INVOKABLE bool trigger(const QString& path) const;

signals:
    void menusChanged();

private:
    MainWindowMenus menus_;
};

} // namespace halcyonite
