#pragma once
// What the ticker and the garden of one desktop window share: an object in
// the window's slot for that overlay (found there again, and gone with the
// window) whose web views are made the first time the overlay is shown and
// let go a while after its theme is left (see OverlayViewLifetime).
//
// The display manager brings every window's overlays in line with each
// overlay state it is given and after every rebuild, through each kind's
// sync(window, states). Main thread.

#include "engine/overlays/OverlayViewLifetime.h"

#include <QObject>
#include <QQuickItem>
#include <QString>

namespace halcyonite {

class BackgroundDisplayWindow;
struct DisplayOverlayStates;

class DesktopOverlay : public QObject {
    Q_OBJECT

public:
    ~DesktopOverlay() override;

    // Makes or lets go the views as the states ask, then shows the states
    // while the views exist.
    void apply(const DisplayOverlayStates& states);

protected:
    DesktopOverlay(BackgroundDisplayWindow& window, QQuickItem* slot, const QString& name);

    // The overlay of kind `Overlay` in `slot`; none before the first sync.
    template <class Overlay>
    static Overlay* find(QQuickItem* slot)
    {
        return slot->findChild<Overlay*>(QString(), Qt::FindDirectChildrenOnly);
    }
    // Brings the window's overlay of kind `Overlay` in line with the states,
    // making it on first use.
    template <class Overlay>
    static void syncOn(BackgroundDisplayWindow& window, const DisplayOverlayStates& states)
    {
        Overlay* overlay = Overlay::of(window);
        (overlay ? overlay : new Overlay(window))->apply(states);
    }

    // The overlay's theme is the chosen one / the wallpaper is on.
    virtual bool isChosen(const DisplayOverlayStates& states) const = 0;
    virtual bool isEnabled(const DisplayOverlayStates& states) const = 0;
    virtual void makeViews() = 0;
    virtual void releaseViews() = 0;
    // Only while the views exist.
    virtual void show(const DisplayOverlayStates& states) = 0;

    BackgroundDisplayWindow& window() const { return window_; }
    QQuickItem* slot() const { return slot_; }

private:
    BackgroundDisplayWindow& window_;
    QQuickItem* slot_;
    OverlayViewLifetime lifetime_;
};

} // namespace halcyonite
