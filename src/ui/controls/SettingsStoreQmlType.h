#pragma once
// The settings store as QML knows it: a type named SettingsStore, so a view
// says `property SettingsStore store` and a model's `store` property takes
// the store by its own type; the QML tools then check every property a view
// reads from it. QML never makes one: the application owns the one store and
// hands it down through the main window's state. The store itself stays free
// of QML; this room describes it.

#include "settings/SettingsStore.h"

// QML_FOREIGN names a helper that qqml.h declares.
#include <QtQml/qqml.h>

namespace halcyonite::ui {

struct SettingsStoreQmlType {
    Q_GADGET
    QML_FOREIGN(halcyonite::SettingsStore)
    QML_NAMED_ELEMENT(SettingsStore)
    QML_UNCREATABLE("the application owns the settings store")
};

} // namespace halcyonite::ui
