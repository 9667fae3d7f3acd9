#include "app/MainWindowCommands.h"

#include "settings/SettingsStore.h"

#include <QGuiApplication>
#include <QStringList>
#include <QWindow>

namespace halcyonite {

namespace {

QList<MainWindowMenuRow> rowsOf(const std::vector<TrayMenuItem>& rows, const QString& prefix)
{
    QList<MainWindowMenuRow> list;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TrayMenuItem& row = rows[i];
        const QString path = prefix.isEmpty() ? QString::number(i) : prefix + QLatin1Char('/') + QString::number(i);
        list.append({
            .title = row.title,
            .shortcut = row.keyEquivalent.toString(QKeySequence::NativeText),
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

MainWindowCommands::MainWindowCommands(SettingsStore& settings, MainWindowMenus menus, QObject* parent)
    : QObject(parent), menus_(std::move(menus))
{
    for (auto changed : {&SettingsStore::isEnabledChanged, &SettingsStore::uiAppearanceModeChanged,
                         &SettingsStore::themeChanged, &SettingsStore::autoPilotEnabledChanged})
        connect(&settings, changed, this, &MainWindowCommands::menusChanged, Qt::QueuedConnection);
    // The Window menu lists our windows, marks the active one and names
    // Maximize or Restore by the main window's state.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::focusWindowChanged, this, &MainWindowCommands::menusChanged,
                Qt::QueuedConnection);
    if (QWindow* window = menus_.window()) {
        connect(window, &QWindow::windowStateChanged, this, &MainWindowCommands::menusChanged, Qt::QueuedConnection);
        connect(window, &QWindow::visibleChanged, this, &MainWindowCommands::menusChanged, Qt::QueuedConnection);
    }
}

QList<MainWindowMenu> MainWindowCommands::menus() const
{
    QList<MainWindowMenu> list;
    const std::vector<TrayMenuItem> table = menus_.menus();
    for (std::size_t i = 0; i < table.size(); ++i)
        list.append({.title = table[i].title, .rows = rowsOf(table[i].children, QString::number(i))});
    return list;
}

bool MainWindowCommands::trigger(const QString& path) const
{
    const std::vector<TrayMenuItem> table = menus_.menus();
    const std::vector<TrayMenuItem>* rows = &table;
    const TrayMenuItem* row = nullptr;
    for (const QString& part : path.split(QLatin1Char('/'))) {
        bool ok = false;
        const int index = part.toInt(&ok);
        if (!ok || !rows || index < 0 || static_cast<std::size_t>(index) >= rows->size())
            return false;
        row = &(*rows)[static_cast<std::size_t>(index)];
        rows = &row->children;
    }
    if (!row || !row->action || !row->isEnabled)
        return false;
    row->action();
    return true;
}

} // namespace halcyonite
