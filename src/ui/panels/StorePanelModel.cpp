/*
 * Binds a panel's model to one settings store at a time and moves its signal connections along
 * when the store is replaced.
 */
#include "ui/panels/StorePanelModel.h"

#include "settings/SettingsStore.h"

namespace halcyonite::ui {

SettingsStore* StorePanelModel::store() const
{
    return store_.data();
}

SettingsStore* StorePanelModel::settings() const
{
    return store_.data();
}

void StorePanelModel::setStore(SettingsStore* store)
{
    SettingsStore* settings = store;
    if (settings == store_)
        return;
    store_ = settings;
    refollow();
    emit storeChanged();
    valuesChanged();
}

void StorePanelModel::refollow()
{
    // Old connections go first; otherwise a source followed again would report each change twice.
    for (const QMetaObject::Connection& connection : connections_)
        disconnect(connection);
    connections_.clear();
    if (store_)
        followStore(*store_);
}

} // namespace halcyonite::ui
