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

// Marks what setAway took out, so that only that comes back.
constexpr char awayMark[] = "halcyoniteReaderTreeAway";

HALCYONITE_FOREIGN_OBJECTS void awayBelow(QQuickItem* item, bool away)
{
    for (QQuickItem* child : item->childItems()) {
        if (QObject* accessible = accessibleAttachment(child)) {
            if (away && !accessible->property("ignored").toBool()) {
                accessible->setProperty("ignored", true);
                accessible->setProperty(awayMark, true);
            } else if (!away && accessible->property(awayMark).toBool()) {
                accessible->setProperty(awayMark, QVariant());
                accessible->setProperty("ignored", false);
            }
        }
        awayBelow(child, away);
    }
}

} // namespace

void ReaderTree::setAway(QQuickItem* item, bool away)
{
    if (item)
        awayBelow(item, away);
}

void ReaderTree::leave(QQuickItem* item)
{
    if (item)
        ignoreBelow(item);
}

} // namespace halcyonite::ui
