// A colour well's edge stands out from its card whatever the colour: a white
// well on a white card (Contour's Color, the ticker's Text Color at their
// defaults) or a black one on a dark card must not read as an empty box.
// Measured on the drawn pixels of a real card on the test X server: the
// well's edge against the plate just outside it, by the contrast a
// control's boundary needs (3:1).

#include "ui/QmlViewHarness.h"

#include "ui/controls/SwatchEdge.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

using halcyonite::testing::QmlViewHarness;
using halcyonite::ui::SwatchEdge;

TEST(SwatchEdge, TheEdgeStandsOutFromTheCardForAnyColour)
{
    const QColor fills[] = {Qt::white,         Qt::black,         QColor("#f4f4f4"), QColor("#1e1f24"),
                            QColor("#5ac8fa"), QColor("#ff3b30"), QColor("#808080"), QColor(255, 255, 255, 40)};
    const QColor cards[] = {Qt::white, QColor("#ececef"), QColor("#1e1f24"), Qt::black};
    for (const QColor& card : cards)
        for (const QColor& fill : fills) {
            SCOPED_TRACE(fill.name(QColor::HexArgb).toStdString() + " on " + card.name().toStdString());
            const QColor edge = SwatchEdge::color(fill, card);
            EXPECT_EQ(edge.alpha(), 255);
            EXPECT_GE(SwatchEdge::contrastRatio(edge, card), SwatchEdge::minimumContrast - 0.01);
        }
}

TEST(SwatchEdge, ADrawnWellShowsItsEdgeOnItsCard)
{
    const struct {
        const char* colour;
        bool dark;
    } cases[] = {{"white", false}, {"#fafafa", false}, {"black", true}, {"#5ac8fa", false}, {"#5ac8fa", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.colour) + (c.dark ? " dark" : " light"));
        QmlViewHarness harness;
        harness.setDark(c.dark);
        ASSERT_TRUE(
            harness.show(QByteArray("ColorControlCard { width: 220; title: \"Color\"; color: \"") + c.colour + "\" }"));
        ASSERT_TRUE(harness.waitForFrame());
        QQuickItem* well = harness.find("well");
        ASSERT_TRUE(well);
        const QImage picture = harness.grab();
        const qreal ratio = picture.devicePixelRatio();
        const QPointF left = well->mapToScene({0, well->height() / 2});
        // The well's one-pixel edge on its straight left side, and the plate
        // just outside it (the plate's own border lies one further out).
        const QColor edge = picture.pixelColor(int(left.x() * ratio), int(left.y() * ratio));
        const QColor plate = picture.pixelColor(int(left.x() * ratio) - 1, int(left.y() * ratio));
        EXPECT_GE(SwatchEdge::contrastRatio(edge, plate), 2.9)
            << "edge " << edge.name().toStdString() << " on " << plate.name().toStdString();
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText();
    }
}

} // namespace
