#pragma once
// The black layer between the video and the drawn picture that darkens the
// video background. Hidden and fully transparent until the video asks for it;
// its darkness is the item's opacity.

#include <QQuickItem>

namespace halcyonite {

class DisplaySurfaceDimLayer : public QQuickItem {
    Q_OBJECT

public:
    explicit DisplaySurfaceDimLayer(QQuickItem* parent = nullptr);

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
};

} // namespace halcyonite
