/*
 * Ties a panel model to the window's editing state by property name: a new state rebuilds the
 * followed connections, and a followed cell's change signal ends in valuesChanged().
 */
#include "ui/panels/WindowPanelModel.h"

#include <QMetaProperty>

namespace halcyonite::ui {

void WindowPanelModel::setEditingState(QObject* state)
{
    if (state == window_)
        return;
    window_ = state;
    refollow();
    emit editingStateChanged();
    valuesChanged();
}

QVariant WindowPanelModel::windowValue(const char* cell, const QVariant& fallback) const
{
    const QVariant value = window_ ? window_->property(cell) : QVariant();
    return value.isValid() ? value : fallback;
}

void WindowPanelModel::setWindowValue(const char* cell, const QVariant& value)
{
    if (window_)
        window_->setProperty(cell, value);
}

void WindowPanelModel::followWindow(const char* cell)
{
    if (!window_)
        return;
    const QMetaObject* meta = window_->metaObject();
    const int index = meta->indexOfProperty(cell);
    if (index < 0 || !meta->property(index).hasNotifySignal())
        return;
    const QMetaMethod changed = meta->property(index).notifySignal();
    // The signal is found only at run time, so it is connected through meta-methods. This text
    // must match the slot's signature, or the index is -1 and the connection fails.
    const int slot = metaObject()->indexOfMethod("windowCellChanged()");
    keep(connect(window_, changed, this, metaObject()->method(slot)));
}

} // namespace halcyonite::ui
