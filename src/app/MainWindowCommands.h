#pragma once
// The main window's menus (MainWindowMenus) as the window's QML menu bar
// reads them (MainWindowMenu, MainWindowMenuRow). `trigger(path)` runs the
// row at that path ("1/4/2": menu, row, submenu row) of the table as it is
// when picked, after the current event.
//
// The table is read again whenever something the rows show may have changed
// (a setting, the window list, the main window's state), after the current
// event (a row's own action may change it while its menu is open). What the
// bar is told depends on what changed: nothing when the rows read as
// before; `rowsChanged` when the same rows say something else (a theme
// choice moves the Theme submenu's check mark), so the bar updates its rows
// where they stand; `menusChanged` only when rows come or go (a window
// opens), so the bar builds its menus again. Every object a bar makes is an
// object a screen reader is told about: building on every theme choice
// flooded it.
//
// The rows' keys are not shortcuts here: MainWindowMenus::installShortcuts
// makes them, once, so a key is never claimed twice. The one key of the bar
// itself is read here: F10 in the main window asks the bar to open its first
// menu (or close the open one), as on GNOME and KDE; arrows then walk the
// bar and its menus.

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

    // The table as last announced.
    QList<MainWindowMenu> menus() const { return shown_; }
    // Runs the row after the current event, so whatever asked returns at
    // once: a screen reader's press comes as a call over the accessibility
    // bus that waits for this, and a row that opens something modal (About)
    // would hold the reader until it closed. False when the path names no
    // row with an action.
    Q_INVOKABLE bool trigger(const QString& path);

signals:
    // Rows came or went: the menus are to be built again.
    void menusChanged();
    // The same rows, some with another title, key or mark.
    void rowsChanged();
    // F10 was pressed in the main window.
    void menuKeyPressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<MainWindowMenu> read() const;
    void refresh();

    MainWindowMenus menus_;
    QList<MainWindowMenu> shown_;
};

} // namespace halcyonite
