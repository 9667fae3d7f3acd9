#pragma once
// The rule of a compact parameter card's trailing value: a number entry when
// the caller gives both the value to edit and its range, the read-only value
// text otherwise (one without the other shows the text).

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace halcyonite::ui {

class CompactControlCardRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    // `value` a number, `range` a two-number list, lower bound first;
    // undefined or null means "not given".
    Q_INVOKABLE static bool showsEntry(const QVariant& value, const QVariant& range);
};

} // namespace halcyonite::ui
