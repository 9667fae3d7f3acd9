/*
 * Turns the menu table into nested rows for the menu bar and keeps the last announced copy to
 * compare with. Change signals from the settings, the wallpaper status, the focus and the window
 * lead to a queued refresh, which reads the table again and emits at most one signal. A picked row
 * comes back as a path of indices, which is followed through a freshly read table rather than the
 * copy.
 */
#include "app/MainWindowCommands.h"

#include "engine/WallpaperStatus.h"
#include "settings/SettingsStore.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QStringList>
#include <QWindow>

namespace halcyonite {

namespace {

// Recurses into submenus, extending the path at each level: under prefix "1" the row at index 4
// gets "1/4", and its child at index 2 gets "1/4/2". Separators take an index too, which keeps the
// paths in step with the table that trigger() walks.
QList<MainWindowMenuRow> rowsOf(const std::vector<TrayMenuItem>& rows, const QString& prefix)
{
    QList<MainWindowMenuRow> list;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TrayMenuItem& row = rows[i];
        const QString path = prefix.isEmpty() ? QString::number(i) : prefix + QLatin1Char('/') + QString::number(i);
        list.append({
            .title = row.isChoice() ? row.choiceName : row.title,
            .shortcut =
                row.keyEquivalent.isEmpty() ? row.globalKey : row.keyEquivalent.toString(QKeySequence::NativeText),
            .checkable = row.isChoice(),
            .checked = row.isChecked,
            .enabled = row.isEnabled,
            .toolTip = row.toolTip,
            .separator = row.isSeparator,
            .path = path,
            .children = rowsOf(row.children, path),
        });
    }
    return list;
}

} // namespace

// shown_ is read through menus_, not the moved-from parameter, so menus_ has to stay declared
// before shown_.
MainWindowCommands::MainWindowCommands(SettingsStore& settings, MainWindowMenus menus, QObject* parent)
    : QObject(parent), menus_(std::move(menus)), shown_(read())
{
    for (auto changed :
         {&SettingsStore::isEnabledChanged, &SettingsStore::uiAppearanceModeChanged, &SettingsStore::themeChanged,
          &SettingsStore::autoPilotEnabledChanged, &SettingsStore::pauseResumeShortcutChanged})
        connect(&settings, changed, this, &MainWindowCommands::refresh, Qt::QueuedConnection);
    // The engine is made after the window: a run that turns out unable to
    // draw greys the Controls menu's Pause then.
    if (const WallpaperStatus* status = menus_.wallpaperStatus())
        connect(status, &WallpaperStatus::changed, this, &MainWindowCommands::refresh, Qt::QueuedConnection);
    // The Window menu lists our windows, marks the active one and names
    // Maximize or Restore by the main window's state.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::focusWindowChanged, this, &MainWindowCommands::refresh, Qt::QueuedConnection);
    if (QWindow* window = menus_.window()) {
        connect(window, &QWindow::windowStateChanged, this, &MainWindowCommands::refresh, Qt::QueuedConnection);
        connect(window, &QWindow::visibleChanged, this, &MainWindowCommands::refresh, Qt::QueuedConnection);
        window->installEventFilter(this);
    }
}

bool MainWindowCommands::eventFilter(QObject* watched, QEvent* event)
{
    // Read at the window, before its focused item: a text field or the
    // getting-started guide's card has no use for F10.
    if (event->type() == QEvent::KeyPress && watched == menus_.window() && !QGuiApplication::modalWindow()) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        // Other modifier bits, such as the keypad's, are masked out and do not stop F10 from
        // matching.
        const Qt::KeyboardModifiers chord =
            key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
        if (key->key() == Qt::Key_F10 && chord == Qt::NoModifier) {
            // Repeats are swallowed silently; passed on, a held F10 would open and close the menu
            // in turn.
            if (!key->isAutoRepeat())
                emit menuKeyPressed();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void MainWindowCommands::refresh()
{
    // When several changes queue several refreshes, the first reads the final state and the rest
    // find nothing new.
    QList<MainWindowMenu> now = read();
    if (now == shown_)
        return;
    // Compared before the move below gives up the new list. shown_ is replaced before either
    // signal, so a listener that calls menus() gets the new rows.
    const bool sameRows = sameLayout(now, shown_);
    shown_ = std::move(now);
    if (sameRows)
        emit rowsChanged();
    else
        emit menusChanged();
}

QList<MainWindowMenu> MainWindowCommands::read() const
{
    QList<MainWindowMenu> list;
    const std::vector<TrayMenuItem> table = menus_.menus();
    for (std::size_t i = 0; i < table.size(); ++i)
        list.append({.title = table[i].title, .rows = rowsOf(table[i].children, QString::number(i))});
    return list;
}

bool MainWindowCommands::trigger(const QString& path)
{
    // Owns the rows that the two pointers below walk through, so it must outlive the loop.
    const std::vector<TrayMenuItem> table = menus_.menus();
    const std::vector<TrayMenuItem>* rows = &table;
    const TrayMenuItem* row = nullptr;
    // For "1/4/2" this steps to menu 1, its row 4, then that row's child 2. An empty path splits
    // into one empty part, which is no number, and returns false.
    for (const QString& part : path.split(QLatin1Char('/'))) {
        bool ok = false;
        const int index = part.toInt(&ok);
        if (!ok || !rows || index < 0 || static_cast<std::size_t>(index) >= rows->size())
            return false;
        row = &(*rows)[static_cast<std::size_t>(index)];
        rows = &row->children;
    }
    // Tested on the current table, so a row greyed since the bar was last told does not run.
    if (!row || !row->action || !row->isEnabled)
        return false;
    // The queued call holds its own copy of the action, as the table is gone by the time it runs.
    QMetaObject::invokeMethod(this, row->action, Qt::QueuedConnection);
    return true;
}

} // namespace halcyonite
