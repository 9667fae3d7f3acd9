#include "ui/panels/StorePanelModel.h"

#include "settings/SettingsStore.h"

namespace halcyonite::ui {

QObject* StorePanelModel::store() const
{
    return store_.data();
}

SettingsStore* StorePanelModel::settings() const
{
    return store_.data();
}

void StorePanelModel::setStore(QObject* store)
{
    auto* settings = qobject_cast<SettingsStore*>(store);
    if (settings == store_)
        return;
    store_ = settings;
    refollow();
    emit storeChanged();
    valuesChanged();
}

void StorePanelModel::refollow()
{
    for (const QMetaObject::Connection& connection : connections_)
        disconnect(connection);
    connections_.clear();
    if (store_)
        followStore(*store_);
}

} // namespace halcyonite::ui
