// Texts the controls colour themselves must stay readable in both
// appearances: each one's colour against the plate it lies on (composited
// over the window), by the WCAG contrast ratio that small text needs (4.5).

#include "ui/QmlViewHarness.h"

#include <QColor>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

namespace {

using halcyonite::testing::QmlViewHarness;

// Turns one sRGB channel in 0..1 into linear light, since luminance may only be summed from linear
// values.
double channel(double c)
{
    // The curve is a straight line near black and a power above it: 0.5 becomes (0.555 /
    // 1.055)^2.4, about 0.214.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so black gives 0 and white gives 1. Alpha is ignored; a translucent
// colour has to go through over() first.
double luminance(const QColor& c)
{
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// Blends `top` by its own alpha. The alpha of `below` is not read and the result is opaque, so
// `below` must already be opaque.
QColor over(const QColor& top, const QColor& below)
{
    const double a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + below.redF() * (1 - a)),
                            float(top.greenF() * a + below.greenF() * (1 - a)),
                            float(top.blueF() * a + below.blueF() * (1 - a)));
}

// Blends the text over the plate first, so faded text is measured as it is seen. Taking the
// lighter over the darker makes the ratio at least 1 either way round; black on white gives 1.05 /
// 0.05 = 21.
double contrast(const QColor& text, const QColor& plate)
{
    const double a = luminance(over(text, plate));
    const double b = luminance(plate);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

struct Case {
    const char* name;
    // The view; `text` is the item whose `color` is measured, `plate` the
    // one whose `color` lies under it (the window when there is none).
    const char* qml;
    const char* text;
    const char* plate;
};

// The slider row commits "abc" as it completes, because its message has to be showing when the
// test measures it.
const Case kCases[] = {
    {"a slider row's validation message", R"(
SliderRow { objectName: "row"; width: 260; label: "Density"; minimum: 0; maximum: 1; format: "%.2f"
            Component.onCompleted: { model.editInput("abc"); model.commitInput() } })",
     "validationMessage", "row"},
    {"an error line on the window", R"(
Text { objectName: "line"; text: "Invalid number"; color: Appearance.errorText })",
     "line", nullptr},
    {"a caution on the window", R"(
Text { objectName: "line"; text: "Original can be clipped"; color: Appearance.warningText })",
     "line", nullptr},
    {"accent text on the window", R"(
Text { objectName: "line"; text: "Hide All"; color: Appearance.systemAccent })",
     "line", nullptr},
};

// GoogleTest finds this by argument lookup and prints the name for a failing case instead of the
// raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class TextContrast : public ::testing::TestWithParam<Case> {};

TEST_P(TextContrast, ReadsInTheLightAndTheDarkAppearance)
{
    const Case& c = GetParam();
    SCOPED_TRACE(c.name);
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        QmlViewHarness harness;
        harness.setDark(dark);
        ASSERT_TRUE(harness.show(c.qml));
        QQuickItem* text = harness.find(c.text);
        ASSERT_TRUE(text);
        EXPECT_TRUE(text->isVisible());
        const QColor window = harness.window()->color();
        QColor plate = window;
        if (c.plate) {
            QQuickItem* item = harness.find(c.plate);
            ASSERT_TRUE(item);
            // contrast() takes the plate as opaque, so a translucent one is flattened onto the
            // window here.
            plate = over(item->property("color").value<QColor>(), window);
        }
        EXPECT_GE(contrast(text->property("color").value<QColor>(), plate), 4.5);
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText();
    }
}

// The index serves as the test's name because the case names hold spaces and apostrophes, which
// GoogleTest does not accept there.
INSTANTIATE_TEST_SUITE_P(Texts, TextContrast, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::to_string(info.index); });

} // namespace
