#pragma once
// Where the getting-started guide puts its spotlight and card in a window
// W by H: the highlight is the target's rectangle grown by 10 on every side
// (a target no view publishes now falls back to a 240 by 56 box near the top
// centre); the card is 42 % of the width within 300...430 and goes below the
// highlight when there is room for it, else above. QML reads it as
// `onboardingPlacement`.

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace halcyonite::ui {

struct OnboardingPlacement {
    Q_GADGET
    QML_VALUE_TYPE(onboardingPlacement)
    Q_PROPERTY(QRectF highlight MEMBER highlight)
    Q_PROPERTY(double cardWidth MEMBER cardWidth)
    Q_PROPERTY(QPointF cardCenter MEMBER cardCenter)

public:
    QRectF highlight;
    double cardWidth = 0;
    QPointF cardCenter;

    static OnboardingPlacement place(double width, double height, std::optional<QRectF> target);
    static QRectF fallbackTarget(double width) { return {width * 0.5 - 120, 82, 240, 56}; }
};

} // namespace halcyonite::ui
