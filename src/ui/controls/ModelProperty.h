#pragma once
// Small helpers the view-models share for their properties.

#include <QObject>
#include <QPointer>

#include <vector>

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

// Points `store` at `candidate` (null unbinds), dropping `receiver`'s
// connections to the old one; false when it already pointed there.
bool rebindStore(QPointer<SettingsStore>& store, SettingsStore* candidate, QObject* receiver);

// Connects the change signal of every property the store publishes to
// `receiver`'s slot `slot` (its signature, e.g. "refresh()"). A payload key
// lives inside a record the store publishes whole (smoke, net, ...), and a
// scene writes many records at once: any change of the store may be the
// key's, and reading it back is cheap.
std::vector<QMetaObject::Connection> followEveryStoreChange(const SettingsStore& store, QObject* receiver,
                                                            const char* slot);

} // namespace halcyonite::ui
