#pragma once
// The user's light or dark appearance, from the settings store, as a flag
// the window binds the controls' shared measures to:
//
//     AppearanceMode { id: mode; store: settings }
//     Binding { target: Appearance; property: "dark"; value: mode.dark }

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace halcyonite {
class SettingsStore;
}

namespace halcyonite::ui {

class AppearanceMode : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("settings/SettingsStore.h")
    QML_ELEMENT
    Q_PROPERTY(halcyonite::SettingsStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(bool dark READ dark NOTIFY darkChanged)

public:
    explicit AppearanceMode(QObject* parent = nullptr);

    SettingsStore* store() const;
    void setStore(SettingsStore* store);
    bool dark() const;

signals:
    void storeChanged();
    void darkChanged();

private:
    QPointer<SettingsStore> store_;
};

} // namespace halcyonite::ui
