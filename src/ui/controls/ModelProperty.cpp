/*
 * Switches a receiver between settings stores and wires it to a store's change signals through
 * Qt's meta-object data; rebindStore only drops the old connections, so new ones need a separate
 * call afterwards.
 */
#include "ui/controls/ModelProperty.h"

#include "settings/SettingsStore.h"

#include <QMetaMethod>
#include <QMetaProperty>

namespace halcyonite::ui {

bool rebindStore(QPointer<SettingsStore>& store, SettingsStore* candidate, QObject* receiver)
{
    SettingsStore* settings = candidate;
    if (settings == store)
        return false;
    if (store)
        QObject::disconnect(store, nullptr, receiver, nullptr);
    store = settings;
    return true;
}

std::vector<QMetaObject::Connection> followEveryStoreChange(const SettingsStore& store, QObject* receiver,
                                                            const char* slot)
{
    const QMetaObject* receiverMeta = receiver->metaObject();
    const QMetaMethod onChanged = receiverMeta->method(receiverMeta->indexOfSlot(slot));
    const QMetaObject* meta = store.metaObject();
    std::vector<QMetaObject::Connection> connections;
    // Starting at propertyOffset leaves out inherited properties such as objectName. Properties
    // that share one notify signal connect it once each, so the slot then runs once per property.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.hasNotifySignal())
            connections.push_back(QObject::connect(&store, property.notifySignal(), receiver, onChanged));
    }
    return connections;
}

} // namespace halcyonite::ui
