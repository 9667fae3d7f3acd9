#include "ui/main/ReaderTree.h"

#include <QQuickItem>

namespace halcyonite::ui {

namespace {

// The walk meets items of every library in the view, the web view's page
// item among them. Qt WebEngine builds that item without run-time type
// information, so UndefinedBehaviorSanitizer cannot tell it is a QObject and
// reports every call on it; the calls are plain QObject ones, so the check is
// off for these two functions alone.
#if defined(__clang__) || defined(__GNUC__)
#define HALCYONITE_FOREIGN_OBJECTS __attribute__((no_sanitize("vptr")))
#else
#define HALCYONITE_FOREIGN_OBJECTS
#endif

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
