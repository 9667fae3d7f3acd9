#pragma once
// The appearance rule of the window's background: no colour scheme (or one
// that is neither light nor dark) follows the window; "light" and "dark"
// force their appearance.
//
//     isDark("", true) == true;  isDark("light", true) == false

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace halcyonite::ui {

class VisualEffectAppearance : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE static bool isDark(const QString& colorScheme, bool windowIsDark);
};

} // namespace halcyonite::ui
