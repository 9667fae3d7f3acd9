#pragma once
// The symbol a control's title gets when its caller names none: a fixed
// keyword table tested in order, the first keyword found in the lower-cased
// title wins (so "Hover Glow" is a glow, not a hover). One entry is a prefix
// test: titles that begin with "auto". No keyword: "slider.horizontal.3".

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace halcyonite::ui {

QString optionTitleSymbolName(const QString& title);

// The same for QML: `OptionTitleSymbols.symbolName(title)`.
class OptionTitleSymbols : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE static QString symbolName(const QString& title) { return optionTitleSymbolName(title); }
};

} // namespace halcyonite::ui
