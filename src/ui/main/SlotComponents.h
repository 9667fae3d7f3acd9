#pragma once
// Finds the QML type that fills one of the main window's named slots (a
// theme panel, the settings page, the feedback sheet, ...) by module and
// type name. Those types are built by other parts of the application and
// may not exist yet: a missing module or type gives no component and no
// warning, and the slot stays empty. Answers are cached per engine.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QtQml/qqmlregistration.h>

namespace halcyonite::ui {

class SlotComponents : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit SlotComponents(QQmlEngine* engine, QObject* parent = nullptr);
    static SlotComponents* create(QQmlEngine* engine, QJSEngine*) { return new SlotComponents(engine); }

    // The component of `module`'s type `typeName`, or null.
    Q_INVOKABLE QQmlComponent* find(const QString& module, const QString& typeName);

private:
    QPointer<QQmlEngine> engine_;
    QHash<QString, QPointer<QQmlComponent>> found_;
};

} // namespace halcyonite::ui
