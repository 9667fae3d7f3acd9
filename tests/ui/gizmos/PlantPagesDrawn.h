#pragma once
// Whether the window's potted plants are on screen yet: each is a web page
// (GardenPlantPreview), loaded and drawn in the background, so a photograph
// taken as the view comes up can miss them.

#include "ui/QmlViewHarness.h"

#include <QImage>
#include <QList>
#include <QQuickItem>

#include <algorithm>

namespace halcyonite::testing {

// The shown plant pages under `item` that draw: a page scrolled out of
// sight keeps its web view (its only child) hidden and draws nothing.
inline void collectPlantPages(QQuickItem* item, QList<QQuickItem*>& pages)
{
    if (item->objectName() == QLatin1String("plantPage") && item->isVisible()) {
        const QList<QQuickItem*> views = item->childItems();
        if (std::any_of(views.begin(), views.end(), [](const QQuickItem* view) { return view->isVisible(); }))
            pages << item;
    }
    for (QQuickItem* child : item->childItems())
        collectPlantPages(child, pages);
}

// Whether every shown plant page under `item` has loaded once and is drawn
// in `picture`: the page's empty box holds a flat colour or two, a plant
// many shades.
inline bool plantPagesDrawn(QQuickItem* item, const QImage& picture)
{
    QList<QQuickItem*> pages;
    collectPlantPages(item, pages);
    for (QQuickItem* page : pages) {
        if (page->property("finishedLoads").toInt() < 1)
            return false;
        const QRect area = page->mapRectToScene({0, 0, page->width(), page->height()}).toAlignedRect();
        if (distinctColours(picture, area.adjusted(4, 4, -4, -4)) < 8)
            return false;
    }
    return true;
}

} // namespace halcyonite::testing
