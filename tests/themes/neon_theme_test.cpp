// The neon theme: the sign text is prepared, keyed and drawn as the theme
// specifies (trimmed, at most 56 user-perceived characters, "FLUID FIELD"
// when blank, the size kept to 24 ... 180 points, an unknown font falling back
// to the bold sans-serif), redrawn only when its key changes, and the sign,
// drawn for real on llvmpipe through the renderer, glows where the letters
// are and answers every setting the neon record sends.

#include <QFontInfo>
#include <QImage>
#include <QPoint>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "engine/FrameContext.h"
#include "engine/ThemeEngines.h"
#include "platform/FontCatalog.h"
#include "platform/gpu/Gpu.h"
#include "settings/SettingsSnapshot.h"
#include "support/RenderHarness.h"
#include "support/ThemeTestSupport.h"
#include "themes/NeonTheme.h"
#include "themes/SignText.h"
#include "themes/ThemeEngineError.h"

namespace halcyonite {
namespace {

using testing::Bgra;
using testing::differingShare;
using testing::RenderHarness;
using testing::textureBytes;
using testing::visibleShare;

// Everything but the theme keeps the defaults of SettingsSnapshot, so tests that start from here
// also rest on those defaults: the default sign text, for one, is expected to be "Halcyonite"
// further down.
SettingsSnapshot neonSettings()
{
    SettingsSnapshot settings;
    settings.theme = Theme::neon;
    return settings;
}

// `frames` frames from `time`, 1/60 s apart, the cursor left alone.
std::vector<Bgra> renderAt(RenderHarness& harness, const SettingsSnapshot& settings, float time, int frames = 1)
{
    // The whole sequence is built before anything is drawn and then handed over in one call. Only
    // the time differs from what the harness puts in a frame: a start of 3.0 with three frames
    // gives 3.0, 3.0167 and 3.0333.
    std::vector<FrameContext> sequence;
    for (int i = 0; i < frames; ++i) {
        FrameContext frame = harness.frame(settings);
        frame.time = time + float(i) / 60.0f;
        sequence.push_back(std::move(frame));
    }
    return testing::renderFrames(harness, sequence);
}

// ---- The text -------------------------------------------------------------

TEST(SignText, PreparesTrimmedTextOfAtMost56Characters)
{
    // One flag is two code points, each a surrogate pair, so it takes 4 QChars. Sixty flags are
    // 240 QChars and the kept 56 are 224; a cut by QChar count would leave only 14 flags.
    const QString flag = QStringLiteral("\U0001F1EB\U0001F1F7");
    // Plain digits take one QChar each, so here left(56) is the same cut as 56 user-perceived
    // characters and can serve as the expected value.
    const QString eighty = QString(QStringLiteral("0123456789")).repeated(8);
    struct Case {
        const char* name;
        QString text;
        QString prepared;
    };
    const Case cases[] = {
        {"empty", QString(), QStringLiteral("FLUID FIELD")},
        {"only blanks and breaks", QStringLiteral("  \n\t \r\n"), QStringLiteral("FLUID FIELD")},
        {"trimmed at both ends", QStringLiteral("  Open late \n"), QStringLiteral("Open late")},
        {"80 characters keep their first 56", eighty, eighty.left(56)},
        {"56 exactly", eighty.left(56), eighty.left(56)},
        {"user-perceived characters: flags", flag.repeated(60), flag.repeated(56)},
        {"user-perceived characters: accents", QStringLiteral("e\u0301").repeated(60),
         QStringLiteral("e\u0301").repeated(56)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SignText::prepare(c.text), c.prepared);
    }
}

TEST(SignText, SizesAreKeptTo24Through180Points)
{
    // NaN compares false with both limits, so an ordinary clamp would hand it on unchanged. The
    // table asks for the floor of 24 instead, while the infinities go to the limit on their own
    // side.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::pair<float, float> cases[] = {{12.0f, 24.0f},   {24.0f, 24.0f}, {140.0f, 140.0f}, {180.0f, 180.0f},
                                             {400.0f, 180.0f}, {nan, 24.0f},   {-inf, 24.0f},    {inf, 180.0f}};
    // Exact float comparison holds here because the limits are whole numbers and a size inside the
    // range must come back unchanged.
    for (const auto& [size, expected] : cases)
        EXPECT_EQ(SignText::pointSize(size), expected) << size;
}

// Rows and columns of a sign picture that hold ink.
QRect inkBounds(const QImage& image)
{
    // A default QRect is null, and uniting a null rectangle with another gives the other one, so
    // the first inked pixel sets the bounds. A picture without ink returns the null rectangle,
    // which callers detect with isEmpty(). The alpha threshold of 40 leaves out the faintest
    // antialiased edges.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 40)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

TEST(SignText, DrawsWhiteCentredTextOnTransparent)
{
    // Two equal, symmetrical letters make the middle of the ink the middle of the text, so the
    // centring can be measured straight from the ink bounds.
    const QImage sign = SignText::draw(1024, 256, QStringLiteral("DejaVu Sans"), QStringLiteral("HH"), 120.0f);
    ASSERT_EQ(sign.size(), QSize(1024, 256));
    EXPECT_EQ(qAlpha(sign.pixel(0, 0)), 0);
    const QRect ink = inkBounds(sign);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_NEAR(ink.center().x(), 512, 6) << "centred across";
    // Capital letters sit above the line box's middle, which lies 2 pixels
    // below the picture's middle.
    EXPECT_LT(ink.top(), 128);
    // Together with the check on the top edge this puts row 128, the middle of the 256 rows,
    // inside the letters without fixing their exact height.
    EXPECT_GT(ink.bottom(), 128);
    // Three pixels in from the left edge of the ink lies in the upright of the first H. In
    // premultiplied form white has its colour channels equal to its alpha, so the comparison holds
    // for a partly covered pixel as well as a solid one.
    const QRgb inside = sign.pixel(ink.left() + 3, ink.center().y());
    EXPECT_EQ(qRed(inside), qAlpha(inside)) << "white, premultiplied";
    // A longer text is cut at the tail rather than spilling over.
    const QImage wide = SignText::draw(1024, 256, QStringLiteral("DejaVu Sans"),
                                       QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"), 180.0f);
    const QRect wideInk = inkBounds(wide);
    EXPECT_GE(wideInk.left(), 0);
    EXPECT_LE(wideInk.right(), 1023);
    // A blank picture would have an ink width of 0, so this floor shows that the shortened line is
    // still drawn and fills more than three quarters of the 1024 columns.
    EXPECT_GT(wideInk.width(), 800);
}

TEST(SignText, UnknownOrEmptyFontNamesDrawInTheBoldSansSerif)
{
    const QFont fallback = platform::FontCatalog::systemFont(100.0f, QFont::Bold);
    for (const QString& name : {QString(), QStringLiteral("Nonexistent Sign Face"), QStringLiteral("sans-serif")}) {
        SCOPED_TRACE(name.toStdString());
        const QFont font = SignText::font(name, 100.0f);
        // QFontInfo reports the face that Qt really resolved, whereas QFont::family() would only
        // repeat the name asked for and hide a substitution.
        EXPECT_EQ(QFontInfo(font).family(), QFontInfo(fallback).family());
        EXPECT_TRUE(QFontInfo(font).bold());
    }
    // A PostScript name must lead to a serif face and not to the sans-serif fallback. The expected
    // family has to be installed where the test runs.
    EXPECT_EQ(QFontInfo(SignText::font(QStringLiteral("TimesNewRomanPSMT"), 100.0f)).family(),
              QStringLiteral("Liberation Serif"));
}

// ---- The engine -----------------------------------------------------------

class NeonEngineTest : public ::testing::Test {
protected:
    // The cast gives the tests updateResources() on the same engine the harness renders with, so
    // the draw count, key and textures read here belong to the engine that draws the frames.
    NeonTheme& engine() { return const_cast<NeonTheme&>(*harness.renderer().themeEngines().neon); }

    // Brings the engine's textures up to date without rendering a frame, which lets a test count
    // redraws one call at a time.
    void update(const SettingsSnapshot& settings) { engine().updateResources(settings); }

    // GoogleTest builds a new fixture for each test, so each one starts with a new harness, an
    // empty key and no draws counted. The pixel loops below depend on this size of 96 x 48.
    RenderHarness harness{96, 48};
};

TEST_F(NeonEngineTest, StartsWithTheWhiteFallbackAndAnEmptyKey)
{
    EXPECT_EQ(engine().textTexture()->width(), 1u);
    EXPECT_EQ(textureBytes(*engine().textTexture()), (std::vector<std::uint8_t>{255, 255, 255, 255}));
    // A key still equal to the default one means that no sign has been drawn; the first update
    // with real settings must then draw, as the next test counts.
    EXPECT_EQ(engine().currentKey(), NeonTheme::TextKey{});
}

TEST_F(NeonEngineTest, RedrawsOnlyWhenThePreparedTextFontOrSizeChanges)
{
    SettingsSnapshot settings = neonSettings();
    // The text is 80 characters long on purpose: characters past the 56th are dropped by the
    // preparation, which gives the steps below something to change without changing the sign.
    settings.neon.text = QString(QStringLiteral("abcdefghij")).repeated(8);
    update(settings);
    EXPECT_EQ(engine().drawCount(), 1);
    const auto drawn = engine().textTexture();
    EXPECT_EQ(drawn->width(), 1024u);
    EXPECT_EQ(drawn->height(), 256u);

    struct Step {
        const char* name;
        void (*change)(NeonParameters&);
        bool redraws;
    };
    // The steps build on each other, so their order matters. Index 59 lies beyond the 56
    // characters kept and must not redraw. The blanks step then puts two spaces in front, which is
    // why the 10th visible character is at index 9 + 2 in the step after it.
    const Step steps[] = {
        {"the same settings again (a second display)", [](NeonParameters&) {}, false},
        {"the 60th character", [](NeonParameters& n) { n.text[59] = QChar(u'Z'); }, false},
        {"spaces around the text",
         [](NeonParameters& n) { n.text = QStringLiteral("  ") + n.text + QStringLiteral(" \n"); }, false},
        {"the 10th character", [](NeonParameters& n) { n.text[9 + 2] = QChar(u'Z'); }, true},
        {"the font name", [](NeonParameters& n) { n.fontName = QStringLiteral("DejaVu Sans"); }, true},
        {"the size", [](NeonParameters& n) { n.fontSize = 90.0f; }, true},
        {"a flicker setting", [](NeonParameters& n) { n.flickerAmount = 0.9f; }, false},
        {"the wire style", [](NeonParameters& n) { n.wireStyle = NeonWireStyle::lattice; }, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // The count is read again before each step, so an expectation covers that step alone,
        // whatever the earlier ones added.
        const int before = engine().drawCount();
        step.change(settings.neon);
        update(settings);
        EXPECT_EQ(engine().drawCount(), before + (step.redraws ? 1 : 0));
    }
}

// The box a linear sample can find ink in: every texel with any alpha, and
// two texels more each way, in shares of the picture.
TEST(NeonInkBox, CoversEveryInkedTexelAndWhatALinearSampleReadsBesideIt)
{
    struct Case {
        const char* what;
        std::vector<QPoint> inked;
        std::array<float, 4> box;
    };
    // The box is left, top, right, bottom. The low sides are the smallest inked index minus 2, the
    // high sides the largest plus 3: one for the texel's own width and two of margin. Texel (5, 3)
    // in 16 x 8 gives 3/16, 1/8, 8/16 and 6/8. The box is not clamped, so ink in the corners
    // reaches from -2/16 to 18/16.
    const Case cases[] = {
        {"one texel", {{5, 3}}, {3 / 16.0f, 1 / 8.0f, 8 / 16.0f, 6 / 8.0f}},
        {"two apart", {{1, 6}, {12, 2}}, {-1 / 16.0f, 0 / 8.0f, 15 / 16.0f, 9 / 8.0f}},
        {"the corners", {{0, 0}, {15, 7}}, {-2 / 16.0f, -2 / 8.0f, 18 / 16.0f, 10 / 8.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QImage sign(16, 8, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised memory, so without this fill stray alpha could count as
        // ink.
        sign.fill(Qt::transparent);
        for (const QPoint& at : c.inked)
            sign.setPixel(at, qRgba(0, 0, 0, 1)); // the faintest ink counts
        // Exact equality is sound because sixteenths and eighths are represented exactly in a
        // float.
        EXPECT_EQ(NeonTheme::inkBox(sign), c.box);
    }
    QImage blank(16, 8, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    const auto none = NeonTheme::inkBox(blank);
    // With no ink the box comes out inverted, low side above high side, so no sample position can
    // lie inside it.
    EXPECT_GT(none[0], none[2]);
    EXPECT_GT(none[1], none[3]);
}

TEST_F(NeonEngineTest, TheInkBoxFollowsTheSign)
{
    // The ink texture is read as a single texel of four floats, 16 bytes, in the same left, top,
    // right, bottom order that inkBox returns.
    const auto box = [&] {
        std::array<float, 4> values{};
        engine().inkTexture()->getBytes(values.data(), sizeof values, gpu::Region::make2D(0, 0, 1, 1), 0);
        return values;
    };
    // The fallback texture is ink all over: no tap is skipped.
    const auto fallback = box();
    EXPECT_LE(fallback[0], 0.0f);
    EXPECT_LE(fallback[1], 0.0f);
    EXPECT_GE(fallback[2], 1.0f);
    EXPECT_GE(fallback[3], 1.0f);

    SettingsSnapshot settings = neonSettings();
    // A single narrow letter leaves most of the picture's width empty, so a box left over from the
    // all-covering fallback would fail the width check at the end.
    settings.neon.text = QStringLiteral("i");
    update(settings);
    std::vector<std::uint8_t> bytes(1024 * 256 * 4);
    engine().textTexture()->getBytes(bytes.data(), 1024 * 4, gpu::Region::make2D(0, 0, 1024, 256), 0);
    // This QImage wraps the vector without copying, so the vector has to outlive it. The format
    // matches the byte order read back from the texture, and inkBox must give the same box for it
    // as for the picture the engine drew.
    const QImage drawn(bytes.data(), 1024, 256, QImage::Format_RGBA8888_Premultiplied);
    const auto narrow = box();
    EXPECT_EQ(narrow, NeonTheme::inkBox(drawn));
    EXPECT_LT(narrow[2] - narrow[0], 0.5f) << "one narrow letter";
}

TEST_F(NeonEngineTest, SizesBelowTheFloorRedrawTheSamePicture)
{
    SettingsSnapshot settings = neonSettings();
    settings.neon.fontSize = 12.0f;
    update(settings);
    const auto at12 = textureBytes(*engine().textTexture());
    settings.neon.fontSize = 13.0f;
    update(settings);
    // Sizes 12 and 13 both draw at 24 points, yet the count goes to 2: the key tells the two sizes
    // apart although the pictures are identical. The test accepts that extra redraw and asks only
    // for equal pixels.
    EXPECT_EQ(engine().drawCount(), 2);
    EXPECT_EQ(textureBytes(*engine().textTexture()), at12);
    settings.neon.fontSize = 24.0f;
    update(settings);
    EXPECT_EQ(textureBytes(*engine().textTexture()), at12);
}

TEST_F(NeonEngineTest, ASizeThatIsNotANumberDrawsOnceNotEveryFrame)
{
    SettingsSnapshot settings = neonSettings();
    // NaN is unequal to itself, so a key that compared it as it stands would look changed at each
    // update and the sign would be redrawn every frame.
    settings.neon.fontSize = std::numeric_limits<float>::quiet_NaN();
    for (int frame = 0; frame < 5; ++frame)
        update(settings);
    EXPECT_EQ(engine().drawCount(), 1);
    EXPECT_EQ(engine().textTexture()->width(), 1024u);
}

TEST_F(NeonEngineTest, BlankTextDrawsTheDefaultWordsAndUnknownFontsTheBoldSansSerif)
{
    SettingsSnapshot blank = neonSettings();
    blank.neon.text = QStringLiteral(" \n ");
    blank.neon.fontName = QStringLiteral("Nonexistent Sign Face");
    ASSERT_NO_THROW(update(blank));
    EXPECT_EQ(engine().currentKey().text, QStringLiteral("FLUID FIELD"));
    const auto fallbackFont = textureBytes(*engine().textTexture());

    // The same sign is now asked for in plain terms, the default words written out and no font
    // name, and has to match the blank text and unknown font byte for byte.
    SettingsSnapshot spelled = blank;
    spelled.neon.text = QStringLiteral("FLUID FIELD");
    spelled.neon.fontName = QString();
    update(spelled);
    EXPECT_EQ(textureBytes(*engine().textTexture()), fallbackFont);

    // The counter-check: a font that does resolve to another face must change the bytes, or the
    // equality above would prove nothing.
    spelled.neon.fontName = QStringLiteral("DejaVu Serif");
    update(spelled);
    EXPECT_NE(textureBytes(*engine().textTexture()), fallbackFont);
}

// ---- The sign on the GPU --------------------------------------------------

TEST_F(NeonEngineTest, DefaultSettingsDrawAGlowingSignAcrossTheMiddle)
{
    const auto frame = renderAt(harness, neonSettings(), 2.0f, 2);
    ASSERT_EQ(frame.size(), 96u * 48u);
    EXPECT_GT(visibleShare(frame), 0.05);
    // Light gathers in the sign's band; the top and bottom rows stay dark.
    double band = 0, edges = 0;
    for (std::uint32_t y = 0; y < 48; ++y)
        for (std::uint32_t x = 0; x < 96; ++x) {
            const Bgra px = harness.pixelAt(x, y);
            const double light = px.r + px.g + px.b;
            // The middle third, rows 16 to 31, is weighed against the outer four rows at the top
            // and the bottom. The rows between them are left out, since the glow may fade anywhere
            // in there.
            if (y >= 16 && y < 32)
                band += light;
            else if (y < 4 || y >= 44)
                edges += light;
        }
    // The added 1 keeps the test meaningful when the edges are fully black: the band must then
    // still exceed 10 and cannot pass with no light at all.
    EXPECT_GT(band, 10.0 * (edges + 1.0));
    EXPECT_EQ(engine().currentKey().text, QStringLiteral("Halcyonite"));
}

TEST(NeonSettings, EverySettingChangesThePicture)
{
    using Change = void (*)(SettingsSnapshot&);
    struct Case {
        const char* name;
        Change change;
    };
    const Case cases[] = {
        {"text", [](SettingsSnapshot& s) { s.neon.text = QStringLiteral("Open"); }},
        {"font", [](SettingsSnapshot& s) { s.neon.fontName = QStringLiteral("DejaVu Sans Mono"); }},
        {"font size", [](SettingsSnapshot& s) { s.neon.fontSize = 70.0f; }},
        {"flicker off", [](SettingsSnapshot& s) { s.neon.flickerEnabled = false; }},
        {"flicker amount", [](SettingsSnapshot& s) { s.neon.flickerAmount = 1.0f; }},
        {"glow", [](SettingsSnapshot& s) { s.neon.glowIntensity = 2.0f; }},
        {"tube thickness", [](SettingsSnapshot& s) { s.neon.tubeThickness = 2.5f; }},
        {"pulse speed", [](SettingsSnapshot& s) { s.neon.pulseSpeed = 2.3f; }},
        {"jitter", [](SettingsSnapshot& s) { s.neon.jitterAmount = 1.0f; }},
        {"scanlines", [](SettingsSnapshot& s) { s.neon.scanlineAmount = 1.0f; }},
        {"dual rails", [](SettingsSnapshot& s) { s.neon.wireStyle = NeonWireStyle::dual; }},
        {"lattice", [](SettingsSnapshot& s) { s.neon.wireStyle = NeonWireStyle::lattice; }},
        {"wire thickness",
         [](SettingsSnapshot& s) {
             s.neon.wireStyle = NeonWireStyle::dual;
             s.neon.wireThickness = 3.0f;
         }},
        {"wire colour mix",
         [](SettingsSnapshot& s) {
             s.neon.wireStyle = NeonWireStyle::lattice;
             s.neon.wireColorMix = 0.0f;
         }},
        {"floating",
         [](SettingsSnapshot& s) {
             s.neon.floatingEnabled = true;
             s.neon.floatingAmplitude = 0.4f;
         }},
        {"float speed",
         [](SettingsSnapshot& s) {
             s.neon.floatingEnabled = true;
             s.neon.floatingSpeed = 1.7f;
         }},
        {"sway",
         [](SettingsSnapshot& s) {
             s.neon.rotationEnabled = true;
             s.neon.rotationAmount = 0.4f;
         }},
        {"sway speed",
         [](SettingsSnapshot& s) {
             s.neon.rotationEnabled = true;
             s.neon.rotationSpeed = 1.5f;
         }},
        {"angle", [](SettingsSnapshot& s) { s.neon.staticAngle = 0.3f; }},
        {"tint",
         [](SettingsSnapshot& s) {
             s.tint = {0.2f, 0.9f, 1.0f};
         }},
        {"colour brightness", [](SettingsSnapshot& s) { s.lineBrightness = 0.8f; }},
    };
    // Each picture gets a harness of its own, so nothing an earlier drawing left in an engine can
    // cause or hide a difference.
    auto draw = [](const SettingsSnapshot& settings) {
        RenderHarness harness(128, 64);
        return renderAt(harness, settings, 2.37f, 1);
    };
    SettingsSnapshot base = neonSettings();
    // These values are set apart from the ones the cases use, such as flicker 0.6 against 1.0 and
    // colour mix 0.8 against 0.0, so that each case is a real change from the base.
    base.neon.flickerAmount = 0.6f;
    base.neon.wireThickness = 1.0f;
    base.neon.wireColorMix = 0.8f;
    const auto baseFrame = draw(base);
    EXPECT_EQ(baseFrame, draw(base)) << "drawing is repeatable, so a difference is the setting's";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new copy of the base, so changes do not pile up from one case to
        // the next.
        SettingsSnapshot changed = base;
        c.change(changed);
        // Flicker and pulse act over time: look at a stretch of frames.
        double differing = 0;
        // A setting that acts over time may happen to match the base at one moment, so up to three
        // times are tried and the largest difference counts. The loop stops as soon as the
        // threshold is passed; 0.002 of 128 x 64 pixels is about 16 pixels.
        for (float time : {2.37f, 3.11f, 4.73f}) {
            RenderHarness a(128, 64), b(128, 64);
            differing = std::max(differing, differingShare(renderAt(a, base, time), renderAt(b, changed, time)));
            if (differing > 0.002)
                break;
        }
        EXPECT_GT(differing, 0.002);
    }
}

TEST(NeonEngineSetup, AMissingFunctionFailsWithTheEnginesOwnCodeAndText)
{
    RenderHarness harness(8, 8); // a current context and the device
    // Either missing function must give the same code and text, so the error names the engine's
    // shaders as a whole and not the function that was absent.
    testing::expectEngineFailsWithoutEach<NeonTheme>(harness.renderer().device(), {"contour_vertex", "neon_fragment"},
                                                     -95, QStringLiteral("Missing neon render shaders"));
}

// Not a check, so left out of test runs: run it with
// --gtest_also_run_disabled_tests and HALCYONITE_SCREENSHOTS=1.
TEST(NeonScreenshot, DISABLED_DrawsTheDesktopPicture)
{
    if (!testing::screenshotsWanted())
        GTEST_SKIP() << "set HALCYONITE_SCREENSHOTS=1 to draw docs/screenshots/neon.png";
    RenderHarness harness(1280, 720);
    SettingsSnapshot settings = neonSettings();
    settings.tint = {1.0f, 0.25f, 0.62f};
    settings.neon.wireStyle = NeonWireStyle::dual;
    // The frame size appears in the harness and again in the call that writes the picture, and the
    // two must agree for the pixel rows to line up.
    const auto pixels = renderAt(harness, settings, 3.0f, 3);
    testing::writeScreenshot(pixels, 1280, 720, "neon");
}

} // namespace
} // namespace halcyonite
