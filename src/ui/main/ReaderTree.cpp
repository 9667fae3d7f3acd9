#include "ui/main/ReaderTree.h"

#include "ui/controls/ForeignObjects.h"

#include <QQuickItem>

namespace halcyonite::ui {

namespace {

// The walk meets items of every library in the view (ForeignObjects.h).
// The item's `Accessible` attachment, if it has one: its QObject child of
// that type. Asking QML for it would make one for every decorative item,
// and making one announces the item to the reader.
HALCYONITE_FOREIGN_OBJECTS QObject* accessibleAttachment(QQuickItem* item)
{
    for (QObject* child : item->children())
        if (child->inherits("QQuickAccessibleAttached"))
            return child;
    return nullptr;
}

HALCYONITE_FOREIGN_OBJECTS void ignoreBelow(QQuickItem* item)
{
    for (QQuickItem* child : item->childItems()) {
        if (QObject* accessible = accessibleAttachment(child))
            accessible->setProperty("ignored", true);
        ignoreBelow(child);
    }
}

} // namespace

void ReaderTree::leave(QQuickItem* item)
{
    if (item)
        ignoreBelow(item);
}

} // namespace halcyonite::ui
