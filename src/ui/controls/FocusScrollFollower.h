#pragma once
// Keeps the control with the keyboard focus in sight. When the focus moves
// (Tab, Shift+Tab, a sheet giving it back) to an item inside a Flickable's
// content that lies partly or wholly outside the Flickable's viewport, the
// Flickable scrolls by the least that shows it with a margin, never past its
// content. Without it Tab walks on into controls scrolled out of view and
// the keyboard user sees no focus at all.
//
//     Flickable { id: page; ... }
//     FocusScrollFollower { flickable: page }
//
// A focus change while a mouse button is down is left alone: the user
// clicked what they see, and scrolling under the pointer would turn a press
// on a slider into a jump. So is focus falling back from a control that
// went away (a row dropped, disabled) to the scope that held it: nobody
// moved it.

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace halcyonite::ui {

// How far to scroll a viewport of length `viewport` so that the span
// [start, end] (in viewport coordinates) is shown with `margin` on its
// sides: 0 when it is already, and the start first when it does not fit.
double scrollToShow(double start, double end, double viewport, double margin);

class FocusScrollFollower : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* flickable READ flickable WRITE setFlickable NOTIFY flickableChanged)
    Q_PROPERTY(double margin READ margin WRITE setMargin NOTIFY marginChanged)

public:
    using QObject::QObject;

    QQuickItem* flickable() const { return flickable_; }
    void setFlickable(QQuickItem* flickable);
    double margin() const { return margin_; }
    void setMargin(double margin);

    // Scrolls the flickable to show `item` if it lies in its content.
    void reveal(QQuickItem* item);

signals:
    void flickableChanged();
    void marginChanged();

private:
    void followWindow();
    void followFocus();

    QPointer<QQuickItem> flickable_;
    QPointer<QQuickWindow> window_;
    // The item that had the focus before the last change.
    QPointer<QQuickItem> lastFocused_;
    QMetaObject::Connection windowConnection_;
    QMetaObject::Connection focusConnection_;
    double margin_ = 16;
};

} // namespace halcyonite::ui
