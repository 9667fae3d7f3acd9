#pragma once
// The rows a table cannot bind to one field: a panel's own view-model
// answers them by id (a row with PanelBinding::custom("speed")). The ticker
// panel's band rows are such rows: they edit the selected band, which is
// chosen by an index and clamped, and some carry rules of their own (the
// position shown upside down, the speed's sign kept with the direction).
//
// A model sets itself as the group's `custom` (ThemePanelModel) and emits
// `customValuesChanged` when any of its values may have changed; the group
// then reads its rows again and signals only those that did change.

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <optional>
#include <string_view>

namespace halcyonite::ui {

class PanelCustomBindings : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a panel's own model answers its custom rows")

public:
    using QObject::QObject;

    virtual QVariant customValue(std::string_view id) const = 0;
    virtual void setCustomValue(std::string_view id, const QVariant& value) = 0;
    // The selected element of `list` as the panel's window keeps it, for the
    // group's element rows of a list whose record does not keep it (the
    // helix list); none: the record's own index.
    virtual std::optional<std::int64_t> windowElementIndex(std::string_view /*list*/) const { return std::nullopt; }

signals:
    void customValuesChanged();
};

} // namespace halcyonite::ui
