#include "ui/controls/ReaderEventGate.h"

#include "ui/controls/ForeignObjects.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace halcyonite::ui {

namespace {

// Taken out of the reader's tree (`Accessible.ignored`, as ReaderTree sets
// it on a view that goes): its `Accessible` attachment, a QObject child,
// says so. Asking QML for the attachment would make one.
HALCYONITE_FOREIGN_OBJECTS bool ignored(const QQuickItem* item)
{
    for (const QObject* child : item->children())
        if (child->inherits("QQuickAccessibleAttached"))
            return child->property("ignored").toBool();
    return false;
}

HALCYONITE_FOREIGN_OBJECTS bool shown(const QQuickItem* item)
{
    return item->window() && item->isVisible() && !ignored(item);
}

void forward(QAccessibleEvent* event)
{
    if (!ReaderEventGate::passes(event))
        return;
    // Where Qt sends every event when no handler is installed.
    QPlatformIntegration* platform = QGuiApplicationPrivate::platformIntegration();
    if (QPlatformAccessibility* bridge = platform ? platform->accessibility() : nullptr;
        bridge && QAccessible::isActive())
        bridge->notifyAccessibilityUpdate(event);
}

} // namespace

void ReaderEventGate::install()
{
    QAccessible::installUpdateHandler(&forward);
}

HALCYONITE_FOREIGN_OBJECTS bool ReaderEventGate::passes(QAccessibleEvent* event)
{
    auto* item = qobject_cast<QQuickItem*>(event->object());
    if (!item)
        return true;
    switch (event->type()) {
    case QAccessible::NameChanged:
    case QAccessible::DescriptionChanged:
    case QAccessible::ValueChanged:
    case QAccessible::StateChanged:
    case QAccessible::TextInserted:
    case QAccessible::TextRemoved:
    case QAccessible::TextUpdated:
    case QAccessible::TextCaretMoved:
    case QAccessible::TextSelectionChanged: return shown(item);
    case QAccessible::ObjectShow:
    case QAccessible::ObjectHide: {
        // Sent after the change, the item's children first: a child whose
        // parent is hidden now was hidden with it, and the parent says so.
        const QQuickItem* parent = item->parentItem();
        return item->window() && !ignored(item) && (!parent || parent->isVisible());
    }
    default: return true;
    }
}

} // namespace halcyonite::ui
