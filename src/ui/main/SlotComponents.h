#pragma once
// Finds the QML type that fills one of the main window's named slots (a
// theme panel, the settings page, the feedback sheet, ...) by module and
// type name. Those types are built by other parts of the application and
// may not exist yet: a missing module or type gives no component and no
// warning, and the slot stays empty. Answers are cached per engine.
//
// The engine may still be loading a type's dependencies when it is first
// asked for (it then answers "loading", not "ready"); such a component is
// kept and `revision` goes up once it is ready, so a binding that passes
// `revision` to find() asks again and gets it.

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

    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)

public:
    explicit SlotComponents(QQmlEngine* engine, QObject* parent = nullptr);
    static SlotComponents* create(QQmlEngine* engine, QJSEngine*) { return new SlotComponents(engine); }

    // The component of `module`'s type `typeName`, or null (also while it
    // is loading). `revision` is only read, so bindings follow arrivals.
    Q_INVOKABLE QQmlComponent* find(const QString& module, const QString& typeName, int revision = 0);
    int revision() const { return revision_; }

signals:
    void revisionChanged();

private:
    void settle(const QString& key, QQmlComponent* probe);

    int revision_ = 0;
    QPointer<QQmlEngine> engine_;
    QHash<QString, QPointer<QQmlComponent>> found_;
};

} // namespace halcyonite::ui
