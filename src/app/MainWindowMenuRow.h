#pragma once
// The main window's menu bar as its QML reads it: a menu is a title over
// rows; a row is a separator, a command with its key as text, or a submenu
// (rows of its own). A row's path ("1/4/2": menu, row, submenu row) is what
// MainWindowCommands::trigger runs. Not registered with a QML module (this
// folder has none): QML reads the fields through the gadgets' own meta
// objects.

#include <QList>
#include <QObject>
#include <QString>

namespace halcyonite {

struct MainWindowMenuRow {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString shortcut MEMBER shortcut)
    Q_PROPERTY(bool checked MEMBER checked)
    Q_PROPERTY(bool enabled MEMBER enabled)
    Q_PROPERTY(QString toolTip MEMBER toolTip)
    Q_PROPERTY(bool separator MEMBER separator)
    Q_PROPERTY(QString path MEMBER path)
    Q_PROPERTY(QList<halcyonite::MainWindowMenuRow> children MEMBER children)

public:
    QString title;
    // The row's key in the platform's own notation; empty when it has none.
    QString shortcut;
    bool checked = false;
    // False for a command that cannot act now; toolTip then says why.
    bool enabled = true;
    QString toolTip;
    bool separator = false;
    QString path;
    // A submenu's rows; empty for every other row.
    QList<MainWindowMenuRow> children;

    // Written out: a defaulted one would ask, while the row is still being
    // declared, whether its own list of rows compares.
    friend bool operator==(const MainWindowMenuRow& a, const MainWindowMenuRow& b);
};

inline bool operator==(const MainWindowMenuRow& a, const MainWindowMenuRow& b)
{
    return a.title == b.title && a.shortcut == b.shortcut && a.checked == b.checked && a.enabled == b.enabled
        && a.toolTip == b.toolTip && a.separator == b.separator && a.path == b.path && a.children == b.children;
}

struct MainWindowMenu {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QList<halcyonite::MainWindowMenuRow> rows MEMBER rows)

public:
    QString title;
    QList<MainWindowMenuRow> rows;

    friend bool operator==(const MainWindowMenu&, const MainWindowMenu&) = default;
};

} // namespace halcyonite
