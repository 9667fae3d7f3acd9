#include "ui/controls/AppearanceMode.h"

#include "settings/SettingsStore.h"
#include "ui/controls/ModelProperty.h"

namespace halcyonite::ui {

AppearanceMode::AppearanceMode(QObject* parent) : QObject(parent) {}

SettingsStore* AppearanceMode::store() const
{
    return store_;
}

void AppearanceMode::setStore(SettingsStore* store)
{
    if (!rebindStore(store_, store, this))
        return;
    // The store notifies before it persists; the property already holds the
    // new value when the signal arrives.
    if (store_)
        connect(store_, &SettingsStore::uiAppearanceModeChanged, this, &AppearanceMode::darkChanged);
    emit storeChanged();
    emit darkChanged();
}

bool AppearanceMode::dark() const
{
    return store_ && store_->uiAppearanceMode() == UIAppearanceMode::dark;
}

} // namespace halcyonite::ui
