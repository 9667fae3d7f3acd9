#include "ui/main/SlotComponents.h"

#include <QQmlEngine>
#include <QRegularExpression>

namespace halcyonite::ui {

SlotComponents::SlotComponents(QQmlEngine* engine, QObject* parent) : QObject(parent), engine_(engine) {}

QQmlComponent* SlotComponents::find(const QString& module, const QString& typeName, int /*revision*/)
{
    static const QRegularExpression moduleName(QStringLiteral("^[A-Za-z][A-Za-z0-9_.]*$"));
    static const QRegularExpression typeNameForm(QStringLiteral("^[A-Z][A-Za-z0-9_]*$"));
    QQmlEngine* engine = engine_;
    if (!engine || !moduleName.match(module).hasMatch() || !typeNameForm.match(typeName).hasMatch())
        return nullptr;
    const QString key = module + QLatin1Char('/') + typeName;
    if (const auto cached = found_.constFind(key); cached != found_.constEnd())
        return cached.value() && cached.value()->isReady() ? cached.value().data() : nullptr;
    // A component that only names the type: it fails to compile (quietly,
    // errors stay on the component) when the module or type is missing. Its
    // URL is a resource in a folder that holds none: the engine reads qrc:
    // (and file:) URLs itself, at once, while any other scheme sends the
    // document's folder to a network access manager, which loads the TLS
    // library into the process for the rest of its life.
    auto* probe = new QQmlComponent(engine, this);
    probe->setData(QStringLiteral("import %1\n%2 {}\n").arg(module, typeName).toUtf8(),
                   QUrl(QStringLiteral("qrc:/slot/%1.qml").arg(typeName)));
    if (probe->isLoading()) {
        found_.insert(key, probe);
        connect(probe, &QQmlComponent::statusChanged, this, [this, key, probe] { settle(key, probe); });
        return nullptr;
    }
    settle(key, probe);
    return found_.value(key);
}

void SlotComponents::settle(const QString& key, QQmlComponent* probe)
{
    if (probe->isLoading())
        return;
    const bool arrivedLater = found_.contains(key);
    if (probe->isReady()) {
        found_.insert(key, probe);
    } else {
        found_.insert(key, nullptr);
        probe->deleteLater();
    }
    if (arrivedLater && probe->isReady()) {
        ++revision_;
        emit revisionChanged();
    }
}

} // namespace halcyonite::ui
