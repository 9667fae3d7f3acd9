// The window background's appearance rule, and the fill it draws.

#include "ui/QmlViewHarness.h"

#include "ui/controls/VisualEffectAppearance.h"

#include <gtest/gtest.h>

namespace {

using halcyonite::testing::QmlViewHarness;
using halcyonite::ui::VisualEffectAppearance;

// An empty scheme and an unknown one such as "sepia" both take the window's appearance. Running
// each check with a light and a dark window shows that "light" and "dark" win even where the
// window disagrees.
TEST(VisualEffectAppearance, NoSchemeFollowsTheWindowAndTheTwoForce)
{
    for (const bool windowDark : {false, true}) {
        EXPECT_EQ(VisualEffectAppearance::isDark(QString(), windowDark), windowDark);
        EXPECT_EQ(VisualEffectAppearance::isDark(QStringLiteral("sepia"), windowDark), windowDark);
        EXPECT_FALSE(VisualEffectAppearance::isDark(QStringLiteral("light"), windowDark));
        EXPECT_TRUE(VisualEffectAppearance::isDark(QStringLiteral("dark"), windowDark));
    }
}

TEST(VisualEffectBackgroundView, OpaqueFillOfTheChosenAppearance)
{
    QmlViewHarness harness;
    // With a dark window, the item that forces "light" can only pass by overriding it, while
    // "follows" has to come out dark.
    harness.setDark(true);
    QQuickItem* root = harness.show(R"(
Row {
    VisualEffectBackground { objectName: "follows"; width: 10; height: 10 }
    VisualEffectBackground { objectName: "light"; width: 10; height: 10; colorScheme: "light" }
    VisualEffectBackground { objectName: "blurred"; width: 10; height: 10; colorScheme: "dark"; blurBehind: true }
})",
                                    {80, 60});
    ASSERT_TRUE(root);
    EXPECT_EQ(harness.find("follows")->property("color").value<QColor>(), QColor("#1e1f24"));
    EXPECT_EQ(harness.find("light")->property("color").value<QColor>(), QColor("#ececef"));
    const QColor blurred = harness.find("blurred")->property("color").value<QColor>();
    // rgb() reports the colour as opaque whatever its alpha, so this compares the hue alone and
    // leaves the translucency to the next check.
    EXPECT_EQ(blurred.rgb(), QColor("#1e1f24").rgb());
    // The tolerance leaves room for alpha kept in 8 bits, where 0.72 becomes 184 / 255, about
    // 0.7216.
    EXPECT_NEAR(blurred.alphaF(), 0.72, 0.01);
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText();
}

} // namespace
