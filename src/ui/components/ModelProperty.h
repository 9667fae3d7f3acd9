#pragma once
// Small helpers the view-models share for their properties.

#include <QObject>
#include <QPointer>

namespace halcyonite {
class SettingsStore;
}

namespace halcyonite::ui {

// Stores `value` and emits `changed` when it differs; false when equal.
template <class Owner, class T>
bool updateProperty(Owner* owner, T& field, const T& value, void (Owner::*changed)())
{
    if (field == value)
        return false;
    field = value;
    (owner->*changed)();
    return true;
}

// Points `store` at `candidate` when that is a settings store (else at
// nothing), dropping `receiver`'s connections to the old one; false when it
// already pointed there.
bool rebindStore(QPointer<SettingsStore>& store, QObject* candidate, QObject* receiver);

} // namespace halcyonite::ui
