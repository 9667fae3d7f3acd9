/*
 * Ties an overlay to its slot, which owns it, and on each apply settles whether its views should
 * exist before show() may use them.
 */
#include "engine/overlays/DesktopOverlay.h"

namespace halcyonite {

DesktopOverlay::DesktopOverlay(BackgroundDisplayWindow& window, QQuickItem* slot, const QString& name)
    : QObject(slot), window_(window), slot_(slot), lifetime_([this] { makeViews(); }, [this] { releaseViews(); })
{
    setObjectName(name);
}

DesktopOverlay::~DesktopOverlay() = default;

void DesktopOverlay::apply(const DisplayOverlayStates& states)
{
    if (lifetime_.follow(isChosen(states), isEnabled(states)))
        show(states);
}

} // namespace halcyonite
