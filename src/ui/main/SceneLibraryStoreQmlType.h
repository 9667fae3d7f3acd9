#pragma once
// The scene library as QML knows it: a type named SceneLibraryStore, so the
// scene cards take the library by its own type and the QML tools check what
// a view reads from it. QML never makes one: the application owns the
// library and the main window's state hands it down. The library itself
// stays free of QML; the main window's room describes it.

#include "scenes/SceneLibraryStore.h"

// QML_FOREIGN names a helper that qqml.h declares.
#include <QtQml/qqml.h>

namespace halcyonite::ui {

struct SceneLibraryStoreQmlType {
    Q_GADGET
    QML_FOREIGN(halcyonite::SceneLibraryStore)
    QML_NAMED_ELEMENT(SceneLibraryStore)
    QML_UNCREATABLE("the application owns the scene library")
};

} // namespace halcyonite::ui
