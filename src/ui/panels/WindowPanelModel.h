#pragma once
// A panel model that also keeps part of its state in the main window's
// panel editing state (`editingState`, the window's PanelEditingState, set
// from QML): the helix selection, the garden board's watering-can selection
// and request counter, the math drafts. They outlive the panel's views, so a
// panel shown again finds them as it left them. The cells are reached by
// property name, as QML reaches them, so the panels do not depend on the
// main window's library.

#include "ui/panels/StorePanelModel.h"

#include <QPointer>

namespace halcyonite::ui {

// Qt 6.4 finds the QML type of a base by its full name.
class WindowPanelModel : public halcyonite::ui::StorePanelModel {
    Q_OBJECT
    QML_ANONYMOUS

    // The main window's PanelEditingState; its room links this one, not the other way, so QObject.
    Q_PROPERTY(QObject* editingState READ editingState WRITE setEditingState NOTIFY editingStateChanged)

public:
    using StorePanelModel::StorePanelModel;

    QObject* editingState() const { return window_.data(); }
    void setEditingState(QObject* state);

signals:
    void editingStateChanged();

protected:
    // A window cell's value; `fallback` without an editing state.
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
