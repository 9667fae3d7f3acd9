#pragma once
// The main window's menu bar as its QML reads it: a menu is a title over
// rows; a row is a separator, a command with its key as text, a choice of a
// one-of-many submenu (its plain name, checkable, checked when current), or
// a submenu (rows of its own). A row's path ("1/4/2": menu, row, submenu row) is what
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
    Q_PROPERTY(bool checkable MEMBER checkable)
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
    bool checkable = false;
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
    return a.title == b.title && a.shortcut == b.shortcut && a.checkable == b.checkable && a.checked == b.checked
        && a.enabled == b.enabled && a.toolTip == b.toolTip && a.separator == b.separator && a.path == b.path
        && a.children == b.children;
}

// Whether two lists of rows are laid out alike: the same kinds of rows in
// the same places, submenus alike. Rows so alike differ at most in what
// they say (title, key, mark) and can be updated where they stand.
inline bool sameLayout(const QList<MainWindowMenuRow>& a, const QList<MainWindowMenuRow>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].separator != b[i].separator || a[i].checkable != b[i].checkable || a[i].path != b[i].path
            || !sameLayout(a[i].children, b[i].children))
            return false;
    return true;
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

inline bool sameLayout(const QList<MainWindowMenu>& a, const QList<MainWindowMenu>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!sameLayout(a[i].rows, b[i].rows))
            return false;
    return true;
}

} // namespace halcyonite
