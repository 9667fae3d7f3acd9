// The keyboard's mark on every kind of focusable control must stand out:
// each control is drawn in a real window, unfocused and then focused, in
// the light and the dark appearance; the pixels that change with the focus
// are the mark, and enough of them (at least half the control's perimeter)
// must contrast 3:1 or more (WCAG's ratio for what is not text) both with
// the control's own fill and with what lies around it. Prints the table of
// what was measured.

#include "ui/QmlViewHarness.h"

#include <QColor>
#include <QHash>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

namespace {

using halcyonite::testing::QmlViewHarness;

double channel(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(QRgb c)
{
    return 0.2126 * channel(qRed(c) / 255.0) + 0.7152 * channel(qGreen(c) / 255.0)
         + 0.0722 * channel(qBlue(c) / 255.0);
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool differs(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))})
         > 24;
}

// The commonest colour of `image` inside `area` and outside `hole`.
QRgb commonest(const QImage& image, QRect area, QRect hole = {})
{
    QHash<QRgb, int> counts;
    area &= image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (!hole.contains(x, y))
                ++counts[image.pixel(x, y) | 0xff000000];
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            best = it.key();
            most = it.value();
        }
    return best;
}

struct Case {
    const char* name;
    // The view; `focus` is the item given the focus, `bounds` the one the
    // mark is around (the focused item's parent when null).
    const char* qml;
    const char* focus;
    const char* bounds;
};

const Case kCases[] = {
    {"a button", R"(
Item { width: 200; height: 80
       StepButton { objectName: "control"; x: 40; y: 20; width: 80; symbol: "plus" } })",
     "control", "control"},
    {"a chosen radio segment", R"(
Item { width: 220; height: 80
       PressableRadio { objectName: "control"; x: 40; y: 20; width: 100; height: 32; text: "Left"; checked: true
                        background: Rectangle { radius: 8; color: Appearance.accent } } })",
     "control", "control"},
    {"a switch", R"(
Item { width: 200; height: 80
       PillToggle { objectName: "control"; x: 40; y: 20; isOn: true } })",
     "control", "control"},
    {"a page tab", R"(
Item { width: 220; height: 80
       PressableTab { objectName: "control"; x: 40; y: 20; width: 110; height: 30; text: "Wallpapers"; selected: true
                      background: Rectangle { radius: 7; color: Appearance.hoverFill } } })",
     "control", "control"},
    {"a text field", R"(
Item { width: 260; height: 80
       CompactTextInput { objectName: "plate"; x: 30; y: 20; width: 180; placeholder: "Scene Name"; text: "Harbour Dawn" } })",
     "textInput", "plate"},
    {"a slider row's number field", R"(
SliderRow { width: 260; label: "Density"; minimum: 0; maximum: 1; format: "%.2f"; value: 0.4 })",
     "field", nullptr},
    {"a slider row's scale", R"(
SliderRow { width: 260; label: "Density"; minimum: 0; maximum: 1; format: "%.2f"; value: 0.4 })",
     "scale", "scale"},
    {"a fader", R"(
Item { width: 120; height: 170
       VerticalIntensityControl { objectName: "control"; x: 38; y: 20; width: 44; height: 120
                                  minimum: 0; maximum: 3; current: 1.2 } })",
     "control", "control"},
    {"an inline number field", R"(
Item { width: 200; height: 80
       WeatherInlineNumericField { objectName: "plate"; x: 30; y: 20; minimum: 0; maximum: 3; value: 1.2 } })",
     "field", "plate"},
    {"the rotation dial", R"(
Item { width: 170; height: 170
       HelixRotationGizmo { objectName: "control"; x: 26; y: 26; width: 118; height: 118; angle: 0.6 } })",
     "control", "control"},
    {"the direction dial", R"(
Item { width: 170; height: 170
       WindDirectionKnob { x: 26; y: 26; knobSize: 116; degrees: 35 } })",
     "dial", "dial"},
    {"a picker's search field", R"(
Item { width: 240; height: 80
       PickerSearchField { objectName: "control"; x: 30; y: 20; width: 170; placeholderText: "Search" } })",
     "control", "control"},
    {"the ticker's chosen direction", R"(
TickerDirectionControl { isLeftward: true })",
     "directionLeft", "directionLeft"},
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class FocusMarkContrast : public ::testing::TestWithParam<Case> {};

TEST_P(FocusMarkContrast, StandsOutFromTheFillAndTheSurround)
{
    const Case& c = GetParam();
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        QmlViewHarness harness;
        harness.setDark(dark);
        ASSERT_TRUE(harness.show(c.qml, {360, 260}));
        QQuickItem* focus = harness.find(c.focus);
        ASSERT_TRUE(focus) << c.focus;
        QQuickItem* bounds = c.bounds ? harness.find(c.bounds) : focus->parentItem();
        ASSERT_TRUE(bounds);
        ASSERT_TRUE(harness.waitForStillPicture());
        const QImage plain = harness.grab().convertToFormat(QImage::Format_RGB32);
        focus->forceActiveFocus(Qt::TabFocusReason);
        ASSERT_TRUE(focus->hasActiveFocus());
        // A text field's caret blinks, so its picture never holds still:
        // the caret's few pixels do not count towards the mark anyway.
        ASSERT_TRUE(harness.waitForFrame());
        (void)harness.waitForStillPicture(1500);
        const QImage marked = harness.grab().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(plain.size(), marked.size());

        // Device pixels: the grab may be scaled.
        const double scale = double(plain.width()) / harness.window()->width();
        const QRectF box = bounds->mapRectToScene(QRectF(0, 0, bounds->width(), bounds->height()));
        const QRect control(QPoint(int(std::floor(box.left() * scale)), int(std::floor(box.top() * scale))),
                            QPoint(int(std::ceil(box.right() * scale)) - 1, int(std::ceil(box.bottom() * scale)) - 1));
        const int reach = int(std::ceil(6 * scale));
        const QRect area = control.adjusted(-reach, -reach, reach, reach);
        // The fill: the commonest colour well inside the control; the
        // surround: the commonest in a band just beyond where a mark goes.
        const int in = int(std::ceil(4 * scale));
        const QRgb fill = commonest(plain, control.adjusted(in, in, -in, -in));
        const QRect beyond = area.adjusted(-reach, -reach, reach, reach);
        const QRgb surround = commonest(plain, beyond, area);

        int changed = 0;
        int standing = 0;
        QHash<QRgb, int> markColours;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                if (!plain.rect().contains(x, y))
                    continue;
                const QRgb before = plain.pixel(x, y);
                const QRgb after = marked.pixel(x, y);
                if (!differs(before, after))
                    continue;
                ++changed;
                if (contrast(after, fill) >= 3 && contrast(after, surround) >= 3) {
                    ++standing;
                    ++markColours[after | 0xff000000];
                }
            }
        QRgb mark = 0;
        int most = 0;
        for (auto it = markColours.cbegin(); it != markColours.cend(); ++it)
            if (it.value() > most) {
                mark = it.key();
                most = it.value();
            }
        const int needed = control.width() + control.height();
        std::printf("%-32s %-5s mark %s  fill %s %5.2f:1  surround %s %5.2f:1  %d of %d changed pixels stand out "
                    "(needs %d)\n",
                    c.name, dark ? "dark" : "light", qPrintable(QColor(mark).name()), qPrintable(QColor(fill).name()),
                    most ? contrast(mark, fill) : 0.0, qPrintable(QColor(surround).name()),
                    most ? contrast(mark, surround) : 0.0, standing, changed, needed);
        EXPECT_GE(standing, needed) << c.name << ": " << changed << " pixels change with the focus";
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText();
    }
}

INSTANTIATE_TEST_SUITE_P(Controls, FocusMarkContrast, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::to_string(info.index); });

} // namespace
