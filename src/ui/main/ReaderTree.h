#pragma once
// What a screen reader is told when a view goes away. Qt Quick tells the
// accessibility bus of every visibility change of every accessible item;
// a panel being torn down changes each of its controls' visibility several
// times (hidden with its card, shown again as each parent lets go of its
// children, rows switched as their data goes), so one theme choice sent
// hundreds of "showing" changes for controls that no longer exist, and a
// reader read that flood for a minute before the new panel.
//
// `leave(item)` takes the item's descendants out of the reader's tree as
// the item is about to go: they send nothing more, and the item itself
// still says once that it is no longer shown, which is all a reader needs
// to drop the whole subtree.
//
//     Repeater { onItemRemoved: (index, item) => ReaderTree.leave(item) }
//
// `setAway(item, true)` does the same for a view kept hidden (the theme's
// panel while another page shows): a reader could otherwise still move to
// its labels and fields, which have no place on the screen. `setAway(item,
// false)` brings back what it took out, and only that.

#include <QObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace halcyonite::ui {

class ReaderTree : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static void leave(QQuickItem* item);
    Q_INVOKABLE static void setAway(QQuickItem* item, bool away);
};

} // namespace halcyonite::ui
