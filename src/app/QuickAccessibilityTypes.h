#pragma once
// Makes Qt Quick's QML types known before an assistive technology first asks
// about an item, so the roles, names and actions set in QML reach it.
//
// Qt looks up an item's `Accessible` properties through a function it finds
// once, on the first lookup of the process, and keeps: found before the
// `QtQuick` module's types are registered (they are, by the first engine that
// imports QtQuick), it is nothing for good, and every item then reads as an
// unnamed filler. The first lookup comes as soon as accessibility is active
// and any Qt Quick item moves or resizes: with a screen reader's bus up at
// launch, the desktop windows' items, made in C++ long before the main
// window's view, ask first. So when accessibility becomes active, and only
// then, a small engine imports QtQuick once.

#include <QAccessible>

namespace halcyonite {

class QuickAccessibilityTypes : public QAccessible::ActivationObserver {
public:
    QuickAccessibilityTypes();
    ~QuickAccessibilityTypes() override;
    QuickAccessibilityTypes(const QuickAccessibilityTypes&) = delete;
    QuickAccessibilityTypes& operator=(const QuickAccessibilityTypes&) = delete;

    void accessibilityActiveChanged(bool active) override;

    // Registers the QtQuick module's types (once a process); true when they
    // are registered.
    static bool registerQuickTypes();
};

} // namespace halcyonite
