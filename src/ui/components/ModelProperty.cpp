/*
 * Moves a receiver from one settings store to another, cutting its old connections first.
 */
#include "ui/components/ModelProperty.h"

#include "settings/SettingsStore.h"

namespace halcyonite::ui {

bool rebindStore(QPointer<SettingsStore>& store, QObject* candidate, QObject* receiver)
{
    auto* settings = qobject_cast<SettingsStore*>(candidate);
    if (settings == store)
        return false;
    // A QPointer turns null when its object is destroyed, so a dead store is skipped.
    if (store)
        QObject::disconnect(store, nullptr, receiver, nullptr);
    store = settings;
    return true;
}

} // namespace halcyonite::ui
