// The shadows, glows and masks the windows draw with their own baked
// shaders, each beside the graphical effects module's effect it stands in
// for, with the settings the controls use: the two must draw the same
// pixels, so the memory the module cost is saved without a control looking
// different. Real windows on the test X server (Mesa's software renderer).

#include "ui/QmlViewHarness.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using halcyonite::testing::QmlViewHarness;

struct EffectCase {
    const char* name;
    // What both draw, then the module's effect and ours, each in a box of
    // the same size.
    const char* shape;
    const char* theirs;
    const char* ours;
};

// A white shape with a shadow (the toggles' knobs, the intensity handle,
// the wind knob's needle and tip), the guide's ring with its glow, the glows
// behind the power button and the theme cards, a card's rounded corners and
// the theme card's placeholder gradient.
const EffectCase kCases[] = {
    {"toggle knob shadow",
     "Rectangle { anchors.centerIn: parent; width: 22; height: 22; radius: 11; color: 'white'; layer.enabled: true\n "
     "layer.effect: EFFECT }",
     "Effects.DropShadow { color: Qt.rgba(0, 0, 0, 0.2); radius: 2; samples: 5; verticalOffset: 1; transparentBorder: "
     "true }",
     "ShadowEffect { color: Qt.rgba(0, 0, 0, 0.2); radius: 2; samples: 5; verticalOffset: 1 }"},
    {"intensity handle shadow",
     "Rectangle { anchors.centerIn: parent; width: 26; height: 8; radius: 4; color: 'white'; layer.enabled: true\n "
     "layer.effect: EFFECT }",
     "Effects.DropShadow { color: Qt.rgba(0, 0, 0, 0.25); radius: 3; samples: 7; verticalOffset: 1; transparentBorder: "
     "true }",
     "ShadowEffect { color: Qt.rgba(0, 0, 0, 0.25); radius: 3; samples: 7; verticalOffset: 1 }"},
    {"wind needle glow",
     "Rectangle { anchors.centerIn: parent; width: 30; height: 3; radius: 1.5; color: 'white'; layer.enabled: true\n "
     "layer.effect: EFFECT }",
     "Effects.DropShadow { color: Qt.rgba(0.52, 0.72, 1.0, 0.35); radius: 4; samples: 9; verticalOffset: 1; "
     "transparentBorder: true }",
     "ShadowEffect { color: Qt.rgba(0.52, 0.72, 1.0, 0.35); radius: 4; samples: 9; verticalOffset: 1 }"},
    {"wind tip shadow",
     "Rectangle { anchors.centerIn: parent; width: 22; height: 22; radius: 11; color: 'white'; layer.enabled: true\n "
     "layer.effect: EFFECT }",
     "Effects.DropShadow { color: Qt.rgba(0, 0, 0, 0.3); radius: 5; samples: 11; verticalOffset: 2; transparentBorder: "
     "true }",
     "ShadowEffect { color: Qt.rgba(0, 0, 0, 0.3); radius: 5; samples: 11; verticalOffset: 2 }"},
    {"guide ring glow",
     "Item { anchors.fill: parent; Rectangle { id: ring; anchors.fill: parent; anchors.margins: 20; radius: 20; color: "
     "'transparent'; border.color: 'white'; border.width: 2 }\n EFFECT }",
     "Effects.Glow { anchors.fill: ring; source: ring; radius: 10; samples: 21; spread: 0; transparentBorder: true; "
     "color: Qt.rgba(1, 1, 1, 0.18) }",
     "ShadowEffect { anchors.fill: ring; source: ring; radius: 10; samples: 21; color: Qt.rgba(1, 1, 1, 0.18) }"},
    {"power button glow", "Item { anchors.centerIn: parent; width: 38; height: 38; EFFECT }",
     "Effects.RectangularGlow { anchors.fill: parent; glowRadius: 8; cornerRadius: 27; spread: 0; color: Qt.rgba(0.2, "
     "0.84, 0.6, 0.75); opacity: 0.6 }",
     "RectangleGlowEffect { anchors.fill: parent; glowRadius: 8; cornerRadius: 27; spread: 0; color: Qt.rgba(0.2, "
     "0.84, 0.6, 0.75); opacity: 0.6 }"},
    {"theme card glow", "Item { anchors.fill: parent; anchors.margins: 16; EFFECT }",
     "Effects.RectangularGlow { anchors.fill: parent; glowRadius: 4; cornerRadius: 16; color: Qt.rgba(0, 0, 0, 0.2) }",
     "RectangleGlowEffect { anchors.fill: parent; glowRadius: 4; cornerRadius: 16; color: Qt.rgba(0, 0, 0, 0.2) }"},
    {"card corners",
     "Item { anchors.fill: parent; anchors.margins: 8; layer.enabled: true\n layer.effect: EFFECT\n Rectangle { "
     "anchors.fill: parent; color: 'orange' }\n Rectangle { width: parent.width / 2; height: parent.height; color: "
     "'navy' } }",
     "Effects.OpacityMask { maskSource: Rectangle { width: 84; height: 64; radius: 12 } }",
     "MaskEffect { maskSource: Rectangle { width: 84; height: 64; radius: 12 } }"},
    {"theme card placeholder", "Item { anchors.fill: parent; anchors.margins: 8\n EFFECT }",
     "Effects.LinearGradient { anchors.fill: parent; start: Qt.point(0, 0); end: Qt.point(width, height); gradient: "
     "Gradient { GradientStop { position: 0; color: Qt.rgba(0.3, 0.6, 1, 0.6) } GradientStop { position: 1; color: "
     "Qt.rgba(0.3, 0.6, 1, 0.2) } } }",
     "DiagonalGradient { anchors.fill: parent; startColor: Qt.rgba(0.3, 0.6, 1, 0.6); endColor: Qt.rgba(0.3, 0.6, 1, "
     "0.2) }"},
};

QByteArray withEffect(const char* shape, const char* effect)
{
    return QByteArray(shape).replace("EFFECT", effect);
}

// Each side in a component of its own, so the two may use the same ids.
QByteArray box(const QByteArray& content)
{
    return "Loader { width: 100; height: 80; sourceComponent: Component {\n"
           "  Rectangle { color: '#404a58'\n"
        + content + "\n} } }\n";
}

// Pixels of other colours: the two are drawn alike to the last bit.
int differingPixels(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

class Effects : public testing::TestWithParam<EffectCase> {};

TEST_P(Effects, DrawWhatTheGraphicalEffectsModuleDrew)
{
    const EffectCase& c = GetParam();
    QmlViewHarness harness;
    const QByteArray body = "import Qt5Compat.GraphicalEffects as Effects\n"
                            "Row {\n"
        + box(withEffect(c.shape, c.theirs)) + box(withEffect(c.shape, c.ours)) + "}";
    QQuickItem* row = harness.show(body, {232, 112});
    ASSERT_TRUE(row);
    ASSERT_TRUE(harness.waitForStillPicture());
    const QImage shot = harness.grab();
    const QImage theirs = shot.copy(16, 16, 100, 80);
    const QImage ours = shot.copy(116, 16, 100, 80);
    EXPECT_TRUE(halcyonite::testing::drewSomething(ours));
    EXPECT_EQ(differingPixels(theirs, ours), 0) << c.name;
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText();
}

INSTANTIATE_TEST_SUITE_P(Controls, Effects, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<EffectCase>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

} // namespace
