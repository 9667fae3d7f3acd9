#pragma once
// Calls a QML function of `object` by name, with one argument or none, and
// returns what it returned as a plain QVariant: a JavaScript value (an array
// or an object a page handed back) is converted, so tests compare it as
// lists and maps.

#include <QJSValue>
#include <QMetaObject>
#include <QObject>
#include <QVariant>

namespace halcyonite::test {

inline QVariant callQml(QObject* object, const char* function, const QVariant& argument = {})
{
    QVariant result;
    if (argument.isValid())
        QMetaObject::invokeMethod(object, function, Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, argument));
    else
        QMetaObject::invokeMethod(object, function, Q_RETURN_ARG(QVariant, result));
    if (result.metaType() == QMetaType::fromType<QJSValue>())
        result = result.value<QJSValue>().toVariant();
    return result;
}

} // namespace halcyonite::test
