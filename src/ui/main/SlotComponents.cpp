#include "ui/main/SlotComponents.h"

#include <QQmlEngine>
#include <QRegularExpression>

namespace halcyonite::ui {

SlotComponents::SlotComponents(QQmlEngine* engine, QObject* parent) : QObject(parent), engine_(engine) {}

QQmlComponent* SlotComponents::find(const QString& module, const QString& typeName)
{
    static const QRegularExpression moduleName(QStringLiteral("^[A-Za-z][A-Za-z0-9_.]*$"));
    static const QRegularExpression typeNameForm(QStringLiteral("^[A-Z][A-Za-z0-9_]*$"));
    QQmlEngine* engine = engine_;
    if (!engine || !moduleName.match(module).hasMatch() || !typeNameForm.match(typeName).hasMatch())
        return nullptr;
    const QString key = module + QLatin1Char('/') + typeName;
    if (const auto cached = found_.constFind(key); cached != found_.constEnd())
        return cached.value();
    // A component that only names the type: it fails to compile (quietly,
    // errors stay on the component) when the module or type is missing.
    auto* probe = new QQmlComponent(engine, this);
    probe->setData(QStringLiteral("import %1\n%2 {}\n").arg(module, typeName).toUtf8(),
                   QUrl(QStringLiteral("slot:%1.qml").arg(typeName)));
    QQmlComponent* component = probe->isReady() ? probe : nullptr;
    if (!component)
        probe->deleteLater();
    found_.insert(key, component);
    return component;
}

} // namespace halcyonite::ui
