#pragma once
// The base of a panel's own view-model: it is bound to the settings store
// (`store`, set from QML) and follows the store's signals it names.
//
//     void followStore(SettingsStore& store) override { follow(store, &SettingsStore::neonChanged); }
//     void valuesChanged() override { emit textChanged(); }
//
// A model answers the table rows bound to it by id (PanelCustomBindings)
// where it has such rows; the default answers none.

#include "ui/panels/PanelCustomBindings.h"

#include <QPointer>

#include <vector>

namespace halcyonite {
class SettingsStore;
}

namespace halcyonite::ui {

// Qt 6.4 finds the QML type of a base by its full name.
class StorePanelModel : public halcyonite::ui::PanelCustomBindings {
    Q_OBJECT
    // Known to QML only as the base of the panels' models, so their types
    // reach PanelCustomBindings.
    QML_ANONYMOUS
    Q_MOC_INCLUDE("settings/SettingsStore.h")

    Q_PROPERTY(halcyonite::SettingsStore* store READ store WRITE setStore NOTIFY storeChanged)

public:
    using PanelCustomBindings::PanelCustomBindings;

    SettingsStore* store() const;
    // Null unbinds the model.
    void setStore(SettingsStore* store);

    QVariant customValue(std::string_view) const override { return {}; }
    void setCustomValue(std::string_view, const QVariant&) override {}

signals:
    void storeChanged();

protected:
    SettingsStore* settings() const;

    // Names, with `follow`, the signals of a newly bound store that change
    // what this model shows.
    virtual void followStore(SettingsStore& store) = 0;
    // What this model shows may have changed: it tells its views.
    virtual void valuesChanged() = 0;
    // Follows the sources again (a model with a source besides the store
    // calls it when that source is replaced).
    void refollow();

    template <typename Signal>
    void follow(const typename QtPrivate::FunctionPointer<Signal>::Object* sender, Signal signal)
    {
        keep(connect(sender, signal, this, [this] { valuesChanged(); }));
    }
    // A connection to drop when the sources are followed again.
    void keep(QMetaObject::Connection connection) { connections_.push_back(connection); }

private:
    QPointer<SettingsStore> store_;
    std::vector<QMetaObject::Connection> connections_;
};

} // namespace halcyonite::ui
