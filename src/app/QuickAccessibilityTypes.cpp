#include "app/QuickAccessibilityTypes.h"

#include "platform/Log.h"

#include <QQmlComponent>
#include <QQmlEngine>

namespace halcyonite {

QuickAccessibilityTypes::QuickAccessibilityTypes()
{
    QAccessible::installActivationObserver(this);
    // Active already (the bridge found the bus while the application was
    // made): no change will be announced.
    if (QAccessible::isActive())
        registerQuickTypes();
}

QuickAccessibilityTypes::~QuickAccessibilityTypes()
{
    QAccessible::removeActivationObserver(this);
}

void QuickAccessibilityTypes::accessibilityActiveChanged(bool active)
{
    if (active)
        registerQuickTypes();
}

bool QuickAccessibilityTypes::registerQuickTypes()
{
    static const bool registered = [] {
        // The types stay registered for the process when the engine goes.
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nQtObject {}\n", QUrl());
        if (!component.isReady()) {
            platform::log::error("Halcyonite: Qt Quick's types for accessibility cannot be loaded: "
                                 + component.errorString().toStdString());
            return false;
        }
        return true;
    }();
    return registered;
}

} // namespace halcyonite
