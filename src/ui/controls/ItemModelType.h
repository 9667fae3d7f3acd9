#pragma once
// Qt 6.4 describes no QAbstractItemModel to the QML tools: the models of
// every room derive from it (through QAbstractListModel), so without this
// their whole type stops short and qmllint cannot tell what they hold or
// where they may be assigned. Nothing more is registered than the type's
// name on this module, as an anonymous type no QML creates.

#include <QAbstractItemModel>
#include <QtQml/qqmlregistration.h>

namespace halcyonite::ui {

struct ItemModelType {
    Q_GADGET
    QML_FOREIGN(QAbstractItemModel)
    QML_ANONYMOUS
};

} // namespace halcyonite::ui
