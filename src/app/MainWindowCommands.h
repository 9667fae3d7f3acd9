#pragma once
// The main window's menus (MainWindowMenus) as the window's QML menu bar
// reads them: `menus` is a list of {title, rows}; a row is {title, shortcut
// (its key as text), checked, separator, path, children}. `trigger(path)`
// runs the row at that path ("1/4/2": menu, row, submenu row) of the table
// as it is when picked. The list is announced again whenever a setting the
// rows show changes, after the current event (a row's own action may change
// it while its menu is open).
//
// The keys are not shortcuts here: MainWindowMenus::installShortcuts makes
// them, once, so a key is never claimed twice.

#include "app/MainWindowMenus.h"

#include <QObject>
#include <QVariantList>

namespace halcyonite {

class MainWindowCommands : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList menus READ menus NOTIFY menusChanged)

public:
    MainWindowCommands(SettingsStore& settings, MainWindowMenus menus, QObject* parent = nullptr);

    QVariantList menus() const;
    Q_INVOKABLE bool trigger(const QString& path) const;

signals:
    void menusChanged();

private:
    MainWindowMenus menus_;
};

} // namespace halcyonite
