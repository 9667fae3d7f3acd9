/*
 * Draws the item's bounds as one rectangle node, which the scene graph hands back at each update
 * for reuse.
 */
#include "engine/DisplaySurfaceDimLayer.h"

#include <QQuickWindow>
#include <QSGRectangleNode>

namespace halcyonite {

DisplaySurfaceDimLayer::DisplaySurfaceDimLayer(QQuickItem* parent) : QQuickItem(parent)
{
    // Without this flag Qt Quick would not call updatePaintNode.
    setFlag(ItemHasContents, true);
    setOpacity(0.0);
    setVisible(false);
}

QSGNode* DisplaySurfaceDimLayer::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    auto* node = static_cast<QSGRectangleNode*>(oldNode);
    if (!node) {
        node = window()->createRectangleNode();
        node->setColor(Qt::black);
    }
    node->setRect(boundingRect());
    return node;
}

} // namespace halcyonite
