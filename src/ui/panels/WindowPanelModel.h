#pragma once
// A panel model that also keeps part of its state in the main window's
// state (`windowState`, the window's MainWindowState, set from QML): the
// helix selection, the garden board's watering-can selection and request
// counter. The cells are reached by property name, as QML reaches them, so
// the panels do not depend on the main window's library.

#include "ui/panels/StorePanelModel.h"

#include <QPointer>

namespace halcyonite::ui {

class WindowPanelModel : public StorePanelModel {
    Q_OBJECT

    Q_PROPERTY(QObject* windowState READ windowState WRITE setWindowState NOTIFY windowStateChanged)

public:
    using StorePanelModel::StorePanelModel;

    QObject* windowState() const { return window_.data(); }
    void setWindowState(QObject* state);

signals:
    void windowStateChanged();

protected:
    // A window cell's value; `fallback` without a window.
    QVariant windowValue(const char* cell, const QVariant& fallback) const;
    void setWindowValue(const char* cell, const QVariant& value);
    // Follows a window cell's change signal as `follow` follows the store's
    // (from followStore, which runs again for a new window).
    void followWindow(const char* cell);

private slots:
    void windowCellChanged() { valuesChanged(); }

private:
    QPointer<QObject> window_;
};

} // namespace halcyonite::ui
