// The panels as the user meets them: real views on the test X server over a
// real settings store and main-window state, driven by QTest's mouse and key
// events. What is typed or dragged reaches the store and the next frame's
// uniform block; refused text keeps the value; "Reset This Mode" asks first
// unless asking is off. With HALCYONITE_SCREENSHOT_UI_DIR set the panels are
// saved as pictures in both appearances.

#include "ui/panels/PanelViews.h"

#include "engine/VideoTestClip.h"
#include "platform/web/WebView.h"
#include "support/ProcessEventsUntil.h"
#include "ui/controls/FileDialogAnswer.h"
#include "ui/controls/HorizontalStripController.h"
#include "ui/gizmos/PlantPagesDrawn.h"
#include "weather/LiveWeatherStatusText.h"
#include "weather/LocationError.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <cmath>

#include <QAccessible>
#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Halcyonite_PanelsPlugin)

// The garden panel's plants are web pages: the web engine is set up before
// the application object exists.
static const bool webEngineInitialised = [] {
    halcyonite::platform::WebView::prepareApplication();
    return true;
}();

namespace halcyonite::ui {
namespace {

TEST_F(PanelViews, TheNeonPanelShowsItsControlsInBothAppearances)
{
    for (bool dark : {false, true}) {
        ASSERT_TRUE(showPanel("NeonPanel", Theme::neon, dark));
        EXPECT_TRUE(row("Glow Intensity") && row("Glow Intensity")->isVisible());
        EXPECT_TRUE(row("Angle"));
        EXPECT_FALSE(row("Wire Thickness")) << "single rail has no wire rows";
        EXPECT_TRUE(testing::drewSomething(harness_.grab()));
        photograph(QStringLiteral("panel-neon"), dark);
    }
}

// The panels that are only a table, each with the rows a user first looks
// for, in both appearances.
TEST_F(PanelViews, TheFieldPanelsShowTheirRowsInBothAppearances)
{
    struct Case {
        const char* type;
        Theme theme;
        const char* screenshot;
        std::vector<const char*> rows;
    };
    const Case cases[] = {
        {"ContourPanel",
         Theme::contour,
         "panel-contour",
         {"Behavior Intensity", "Color", "Line Density", "Cursor Force"}},
        {"SmokePanel", Theme::smoke, "panel-smoke", {"Color Brightness", "Body Density", "Particle Presence"}},
        {"MagneticPanel", Theme::magnetic, "panel-magnetic", {"Mode", "Filings Color", "Cursor Light", "Hover Glow"}},
        {"PulsePanel", Theme::pulse, "panel-pulse", {"Color", "Ring Density", "Cursor Response"}},
        {"NetPanel", Theme::net, "panel-net", {"Net Color", "Hole Shape", "Mesh Scale", "Physics Response"}},
        {"TidePanel", Theme::tide, "panel-tide", {"Color", "Base Period", "Moon Pull", "Breathing Sync"}},
        {"GlyphPanel", Theme::glyphs, "panel-glyphs", {"Item Source", "Density", "Enable Scaling", "Motion Response"}},
    };
    for (const Case& c : cases) {
        for (bool dark : {false, true}) {
            SCOPED_TRACE(c.type);
            ASSERT_TRUE(showPanel(c.type, c.theme, dark));
            for (const char* label : c.rows)
                EXPECT_TRUE(row(label) && row(label)->isVisible()) << label;
            EXPECT_TRUE(harness_.find("resetThisMode"));
            photograph(QString::fromLatin1(c.screenshot), dark);
        }
    }
}

// Magnetic: a click on a mode writes it and names it; the hover glow's
// switch brings its radius row and takes it away again.
TEST_F(PanelViews, MagneticModeAndHoverGlowByMouse)
{
    MagneticParameters magnetic = settings->magnetic();
    magnetic.mode = MagneticMode::classic;
    magnetic.hoverGlowEnabled = false;
    settings->setMagnetic(magnetic);
    ASSERT_TRUE(showPanel("MagneticPanel", Theme::magnetic));
    EXPECT_EQ(part(row("Mode"), "choiceName")->property("text").toString(), "Classic");
    click(part(row("Mode"), "segment_realWorld"));
    EXPECT_EQ(settings->magnetic().mode, MagneticMode::realWorld);
    EXPECT_EQ(part(row("Mode"), "choiceName")->property("text").toString(), "Real-World");

    EXPECT_FALSE(row("Light Radius"));
    click(part(row("Hover Glow"), "toggle"));
    EXPECT_TRUE(settings->magnetic().hoverGlowEnabled);
    ASSERT_TRUE(QTest::qWaitFor([&] { return row("Light Radius") && row("Light Radius")->isVisible(); }));
    click(part(row("Hover Glow"), "toggle"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !row("Light Radius"); }));
}

// Net: the hole shape by mouse, named in its header; "Physics Response"
// stepped up from the start writes both of its fields.
TEST_F(PanelViews, NetShapeAndPhysicsResponseByMouse)
{
    ASSERT_TRUE(showPanel("NetPanel", Theme::net));
    settings->resetThemeToDefaults(); // the starting net
    EXPECT_EQ(part(row("Hole Shape"), "choiceName")->property("text").toString(), "Square");
    click(part(row("Hole Shape"), "segment_spider"));
    EXPECT_EQ(settings->net().shape, NetHoleShape::spider);
    EXPECT_EQ(part(row("Hole Shape"), "choiceName")->property("text").toString(), "Spider");
    // The header names the case at the row's right end, over the control's.
    QQuickItem* shapeRow = row("Hole Shape");
    QQuickItem* name = part(shapeRow, "choiceName");
    EXPECT_NEAR(name->mapToItem(shapeRow, QPointF(name->width(), 0)).x(), shapeRow->width(), 1.0);

    QQuickItem* physics = row("Physics Response");
    EXPECT_EQ(part(physics, "field")->property("text").toString(), "1.25");
    click(part(physics, "plusButton"));
    EXPECT_NEAR(settings->net().neighborEffect, 1.26f, 1e-6);
    EXPECT_NEAR(settings->net().damping, 1.118f, 1e-6);
    EXPECT_EQ(part(physics, "field")->property("text").toString(), "1.26");
}

// Glyphs: each item source brings its own picker and leaves the others'
// items as they were.
TEST_F(PanelViews, GlyphItemSourceBringsItsPicker)
{
    settings->setGlyphItemSource(GlyphItemSource::sfSymbol);
    ASSERT_TRUE(showPanel("GlyphPanel", Theme::glyphs));
    EXPECT_TRUE(harness_.find("glyphSymbolPicker"));
    EXPECT_FALSE(row("Color Emojis"));
    const QString letter = settings->glyphLetter();

    click(part(row("Item Source"), "segment_emoji"));
    EXPECT_EQ(settings->glyphItemSource(), GlyphItemSource::emoji);
    ASSERT_TRUE(QTest::qWaitFor([&] { return harness_.find("glyphEmojiPicker") != nullptr; }));
    EXPECT_FALSE(harness_.find("glyphSymbolPicker"));
    EXPECT_TRUE(row("Color Emojis") && row("Color Emojis")->isVisible());

    click(part(row("Item Source"), "segment_shape"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return row("Shape") != nullptr; }));
    click(part(row("Shape"), "segment_star"));
    EXPECT_EQ(settings->glyphShape(), GlyphShapePreset::star);
    EXPECT_EQ(settings->glyphLetter(), letter) << "the other items keep their values";
}

// Smoke's "Body Density" moves two fields as one.
TEST_F(PanelViews, SmokeBodyDensityTypedSetsBothFields)
{
    ASSERT_TRUE(showPanel("SmokePanel", Theme::smoke));
    typeInto(part(row("Body Density"), "field"), "1.2");
    EXPECT_EQ(settings->smoke().density, 1.2f);
    EXPECT_EQ(settings->smoke().cloudDominance, 1.2f);
}

TEST_F(PanelViews, TypedGlowReachesTheStoreAndTheNextFrameAndBadTextIsRefused)
{
    ASSERT_TRUE(showPanel("NeonPanel", Theme::neon));
    QQuickItem* glow = row("Glow Intensity");
    QQuickItem* field = part(glow, "field");
    ASSERT_TRUE(field);
    typeInto(field, "1.5");
    EXPECT_EQ(settings->neon().glowIntensity, 1.5f);
    EXPECT_EQ(nextFrame().neonGlowIntensity, 1.5f);

    for (const char* refused : {"abc", "9"}) {
        typeInto(field, refused);
        EXPECT_EQ(settings->neon().glowIntensity, 1.5f) << refused;
        EXPECT_FALSE(part(glow, "validationMessage")->property("text").toString().isEmpty()) << refused;
        // Escape puts back the stored value and takes the message away.
        QTest::keyClick(harness_.window(), Qt::Key_Escape);
        EXPECT_EQ(field->property("text").toString(), "1.50") << refused;
        EXPECT_FALSE(part(glow, "validationMessage")->isVisible()) << refused;
    }
}

TEST_F(PanelViews, DraggingTheGlowScaleWritesTheStore)
{
    ASSERT_TRUE(showPanel("NeonPanel", Theme::neon));
    QQuickItem* scale = part(row("Glow Intensity"), "scale");
    ASSERT_TRUE(scale);
    const auto at = [scale](double f) {
        return scale->mapToScene({scale->width() / 2, scale->height() * f}).toPoint();
    };
    QTest::mousePress(harness_.window(), Qt::LeftButton, {}, at(0.5));
    QTest::mouseMove(harness_.window(), at(0.25));
    QTest::mouseRelease(harness_.window(), Qt::LeftButton, {}, at(0.25));
    EXPECT_NEAR(settings->neon().glowIntensity, 1.5, 0.05);
    EXPECT_EQ(nextFrame().neonGlowIntensity, settings->neon().glowIntensity);
}

TEST_F(PanelViews, SwitchesBringTheirRowsAndTheWireStyleItsWires)
{
    ASSERT_TRUE(showPanel("NeonPanel", Theme::neon));
    click(part(row("Floating"), "toggle"));
    EXPECT_TRUE(settings->neon().floatingEnabled);
    EXPECT_TRUE(row("Float Speed"));

    NeonParameters n = settings->neon();
    n.wireStyle = NeonWireStyle::dual;
    settings->setNeon(n);
    EXPECT_TRUE(row("Wire Thickness"));
    EXPECT_TRUE(row("Wire Color Mix"));
}

TEST_F(PanelViews, SignTextTypedIsStoredAndCounted)
{
    ASSERT_TRUE(showPanel("NeonPanel", Theme::neon));
    QQuickItem* sign = harness_.find("signText");
    ASSERT_TRUE(sign);
    QQuickItem* input = sign->property("inputItem").value<QQuickItem*>();
    typeInto(input, "Open");
    EXPECT_EQ(settings->neon().text, "Open");
    EXPECT_EQ(sign->property("text").toString(), "Open");
}

TEST_F(PanelViews, ResetThisModeAsksFirstUnlessAskingIsOff)
{
    NeonParameters changed = settings->neon();
    changed.glowIntensity = 1.9f;
    settings->setNeon(changed);
    ASSERT_TRUE(showPanel("NeonPanel", Theme::neon));
    QQuickItem* reset = harness_.find("resetThisMode");

    state->page().setResetModeDontAskAgain(true);
    click(reset);
    EXPECT_TRUE(state->page().showResetConfirmation());
    EXPECT_FALSE(state->page().resetModeDontAskAgain());
    EXPECT_EQ(settings->neon().glowIntensity, 1.9f) << "nothing resets before the card is confirmed";

    state->page().setShowResetConfirmation(false);
    state->page().setModeResetConfirmationEnabled(false);
    reset->forceActiveFocus();
    QTest::keyClick(harness_.window(), Qt::Key_Space);
    EXPECT_FALSE(state->page().showResetConfirmation());
    EXPECT_EQ(settings->neon(), NeonParameters{});
}

TEST_F(PanelViews, TheAutoPilotCardOfTheNetThemeFollowsItsSwitch)
{
    settings->setTheme(Theme::net);
    settings->setAutoPilotEnabled(true);
    for (bool dark : {false, true}) {
        ASSERT_TRUE(showPanel("AutoPilotSection", Theme::net, dark, {720, 560}));
        EXPECT_TRUE(row("Speed"));
        EXPECT_TRUE(row("Auto Wave Intensity"));
        EXPECT_TRUE(row("Auto Wave Speed"));
        photograph(QStringLiteral("autopilot-net"), dark);
    }
    QQuickItem* toggle = part(row("Enable Autopilot"), "toggle");
    ASSERT_TRUE(toggle);
    click(toggle);
    EXPECT_FALSE(settings->autoPilotEnabled());
    EXPECT_FALSE(row("Speed"));
    toggle->forceActiveFocus();
    QTest::keyClick(harness_.window(), Qt::Key_Space);
    EXPECT_TRUE(settings->autoPilotEnabled());
    EXPECT_TRUE(row("Auto Wave Speed"));
}

} // namespace
} // namespace halcyonite::ui

namespace halcyonite::ui {
namespace {

TEST_F(PanelViews, TheTickerPanelAddsSelectsAndRemovesBands)
{
    for (bool dark : {false, true}) {
        ASSERT_TRUE(showPanel("TickerPanel", Theme::ticker, dark, {860, 900}));
        EXPECT_TRUE(row("Position") && row("Direction"));
        photograph(QStringLiteral("panel-ticker"), dark);
    }
    const std::size_t before = settings->ticker().bands.size();
    click(harness_.find("addBand"));
    EXPECT_EQ(settings->ticker().bands.size(), before + 1);
    EXPECT_EQ(settings->ticker().selectedBandIndex, std::int64_t(before));

    // The new chip starts at the row's origin, over the first one, until the
    // row places it on its next polish: wait for that before clicking.
    QQuickItem* first = harness_.find("chip:1");
    ASSERT_TRUE(first);
    const QByteArray added = "chip:" + QByteArray::number(qsizetype(before + 1));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        QQuickItem* last = harness_.find(added.constData());
        return last && last->x() > first->x();
    }));
    click(first->childItems().at(0));
    EXPECT_EQ(settings->ticker().selectedBandIndex, 0);
    const QUuid second = settings->ticker().bands[1].id;
    QQuickItem* badge = part(first, "removeBand");
    ASSERT_TRUE(badge && badge->isVisible());
    // Read out in its own words, saying which band goes.
    QAccessibleInterface* readOut = QAccessible::queryAccessibleInterface(badge);
    ASSERT_TRUE(readOut);
    EXPECT_EQ(readOut->text(QAccessible::Name), "Remove selected ticker band");
    EXPECT_EQ(readOut->text(QAccessible::Description), "Deletes band 1. At least one band will remain.");
    click(badge);
    EXPECT_EQ(settings->ticker().bands.size(), before);
    EXPECT_EQ(settings->ticker().bands[0].id, second);

    // The direction card writes through the grid's custom row.
    QQuickItem* direction = row("Direction");
    ASSERT_TRUE(direction);
    direction->setProperty("isLeftward", true);
    QMetaObject::invokeMethod(direction, "chosen", Q_ARG(bool, false));
    EXPECT_FALSE(settings->ticker().bands[0].scrollsLeft);
    EXPECT_LE(settings->ticker().bands[0].scrollSpeed, 0.0f);
}

// A band whose separator and font the pickers do not list is shown as it
// is: opening the editor writes nothing.
TEST_F(PanelViews, OpeningTheTickerEditorOnAnUnlistedSeparatorAndFontWritesNothing)
{
    TickerParameters t = settings->ticker();
    t.bands[0].separatorSymbol = QStringLiteral("\u2603");
    t.bands[0].fontName = QStringLiteral("No Such Family");
    t.selectedBandIndex = 0;
    settings->setTheme(Theme::ticker);
    settings->setTicker(t);
    QSignalSpy hooks(settings.get(), &SettingsStore::snapshotRebuilt);
    ASSERT_TRUE(showPanel("TickerPanel", Theme::ticker, true, {860, 900}));
    QCoreApplication::processEvents();
    EXPECT_EQ(hooks.count(), 0);
    EXPECT_EQ(settings->ticker().bands[0].separatorSymbol, QStringLiteral("\u2603"));
    EXPECT_EQ(settings->ticker().bands[0].fontName, "No Such Family");
}

// The weather panel with its five groups open, then with live weather on:
// the status line and the lock note show, Snow fades and ignores clicks
// (its switch and its header), Rain's switch ignores them too while its
// header still opens and closes, and the "Splashes" card still works, its
// warning dismissed for good. The store
// has no live-weather service here: nothing reaches the network.
TEST_F(PanelViews, MatchLiveWeatherLocksSnowAndLeavesTheSplashes)
{
    state->panelEditing().setWeatherRainExpanded(true);
    state->panelEditing().setWeatherSnowExpanded(true);
    state->panelEditing().setWeatherFogExpanded(true);
    state->panelEditing().setWeatherLightningExpanded(true);
    state->panelEditing().setWeatherSunExpanded(true);
    const QSize size{860, 3100};
    for (bool dark : {false, true}) {
        ASSERT_TRUE(showPanel("WeatherPanel", Theme::weather, dark, size));
        EXPECT_TRUE(row("Luminance") && row("Exposure") && row("Splash Energy") && row("Strike Thickness"));
        EXPECT_FALSE(harness_.find("lockNote"));
        EXPECT_TRUE(testing::drewSomething(harness_.grab()));
        photograph(QStringLiteral("panel-weather"), dark);
    }

    click(part(row("Match Live Weather"), "toggle"));
    ASSERT_TRUE(settings->weather().liveSyncEnabled);
    settings->setWeatherLiveLastUpdatedAt(QDateTime::currentDateTime().addSecs(-18));
    EXPECT_TRUE(harness_.find("lockNote"));
    EXPECT_TRUE(harness_.find("liveStatus"));
    // A refresh that found no location says so under the status line.
    QQuickItem* failure = harness_.find("liveFailure");
    ASSERT_TRUE(failure);
    EXPECT_FALSE(failure->isVisible());
    settings->setWeatherLiveStatusText(failedStatusText(describe(LocationError::timedOut)));
    EXPECT_TRUE(failure->isVisible());
    EXPECT_EQ(failure->property("text").toString(), "Live weather update failed: Location request timed out.");

    QQuickItem* snow = harness_.find("disclosure:Snow");
    ASSERT_TRUE(snow);
    EXPECT_DOUBLE_EQ(snow->opacity(), 0.45);
    const WeatherParameters before = settings->weather();
    click(part(snow, "effectSwitch"));
    click(part(snow, "openButton"));
    click(part(harness_.find("disclosure:Rain"), "effectSwitch"));
    EXPECT_EQ(settings->weather().snowEnabled, before.snowEnabled);
    EXPECT_EQ(settings->weather().rainEnabled, before.rainEnabled);
    EXPECT_TRUE(state->panelEditing().weatherSnowExpanded()) << "a locked group neither opens nor closes";
    click(part(row("Wind Speed"), "intensity"));
    click(harness_.find("resetThisMode"));
    EXPECT_EQ(settings->weather(), before) << "the wind and the reset row are locked too";
    EXPECT_FALSE(state->page().showResetConfirmation());

    QQuickItem* splashes = row("Splashes");
    ASSERT_TRUE(splashes);
    EXPECT_TRUE(part(splashes, "warningPill")->isVisible());
    click(part(splashes, "dismissButton"));
    EXPECT_TRUE(state->warningDismissedRainSplash());
    EXPECT_FALSE(part(splashes, "warningPill")->isVisible());
    click(part(splashes, "toggle"));
    EXPECT_FALSE(settings->weather().rain.splashEnabled);
    EXPECT_FALSE(row("Gravity"));
    click(part(splashes, "toggle"));
    EXPECT_TRUE(settings->weather().rain.splashEnabled);
    EXPECT_TRUE(row("Gravity"));
    EXPECT_FALSE(part(splashes, "warningPill")->isVisible()) << "dismissed stays dismissed";

    for (bool dark : {false, true}) {
        ASSERT_TRUE(showPanel("WeatherPanel", Theme::weather, dark, size));
        photograph(QStringLiteral("panel-weather-live"), dark);
    }

    // Rain's header still opens and closes.
    click(part(harness_.find("disclosure:Rain"), "openButton"));
    EXPECT_FALSE(state->panelEditing().weatherRainExpanded());

    // Switched off from elsewhere (a reset): the note goes and Snow is back.
    WeatherParameters off = settings->weather();
    off.liveSyncEnabled = false;
    settings->setWeatherParameters(off);
    EXPECT_FALSE(harness_.find("lockNote"));
    EXPECT_DOUBLE_EQ(harness_.find("disclosure:Snow")->opacity(), 1.0);
    click(part(harness_.find("disclosure:Snow"), "effectSwitch"));
    EXPECT_NE(settings->weather().snowEnabled, before.snowEnabled);
}

// The wind cards are table rows: what is typed into a card's editor or
// dragged on its fader reaches the store, kept inside the card's range. A
// number out of the range is refused as every number field refuses it, and
// Escape puts back the stored value.
TEST_F(PanelViews, TheWindCardsWriteThroughTheirRows)
{
    ASSERT_TRUE(showPanel("WeatherPanel", Theme::weather, true, {860, 900}));
    QQuickItem* speed = row("Wind Speed");
    ASSERT_TRUE(speed);
    QQuickItem* field = part(speed, "field");
    ASSERT_TRUE(field);
    typeInto(field, "3");
    EXPECT_EQ(settings->weather().sharedWindSpeed, 3.0f);
    EXPECT_EQ(settings->latestSnapshot()->weather.sharedWindSpeed, 3.0f) << "the next frame draws it";
    for (const char* refused : {"-7", "5"}) {
        typeInto(field, refused);
        EXPECT_EQ(settings->weather().sharedWindSpeed, 3.0f) << refused;
        EXPECT_EQ(field->property("text").toString(), refused) << "kept to be mended";
        QQuickItem* message = part(speed, "validationMessage");
        ASSERT_TRUE(message);
        EXPECT_TRUE(message->isVisible()) << refused;
        EXPECT_EQ(message->property("text").toString(), "Enter 0.00 to 3.00.") << refused;
        QTest::keyClick(harness_.window(), Qt::Key_Escape);
        EXPECT_EQ(field->property("text").toString(), "3.00") << "Escape puts back the stored value";
        EXPECT_FALSE(message->isVisible());
    }

    QQuickItem* fader = part(speed, "intensity");
    ASSERT_TRUE(fader);
    const auto at = [fader](double f) {
        return fader->mapToScene({fader->width() / 2, fader->height() * f}).toPoint();
    };
    QTest::mousePress(harness_.window(), Qt::LeftButton, {}, at(0.5));
    QTest::mouseMove(harness_.window(), at(1.2));
    QTest::mouseRelease(harness_.window(), Qt::LeftButton, {}, at(1.2));
    EXPECT_EQ(settings->weather().sharedWindSpeed, 0.0f) << "dragged past the bottom";

    typeInto(part(row("Wind Angle"), "field"), "179.5");
    EXPECT_EQ(settings->weather().sharedWindDirection, 179.5f);
}

} // namespace
} // namespace halcyonite::ui

namespace halcyonite::ui {
namespace {

// Waits until the chip row has placed chip `number` after chip 1 (a new
// chip sits at the row's origin until the row's next polish).
bool chipPlaced(QmlViewHarness& harness, const char* prefix, int number)
{
    return QTest::qWaitFor([&] {
        QQuickItem* first = harness.find((QByteArray(prefix) + "1").constData());
        QQuickItem* last = harness.find((QByteArray(prefix) + QByteArray::number(number)).constData());
        return first && last && (number == 1 || last->x() > first->x());
    });
}

TEST_F(PanelViews, HelicesAreAddedSelectedAndDeletedFromTheirChips)
{
    for (bool dark : {false, true}) {
        ASSERT_TRUE(showPanel("HelixPanel", Theme::helix, dark, {820, 1000}));
        EXPECT_TRUE(row("Radius") && row("Wobble") && row("Camera Distance"));
        EXPECT_FALSE(harness_.find("deleteHelix")->isVisible()) << "one helix cannot be deleted";
        EXPECT_FALSE(harness_.find("editingNote")->isVisible());
        EXPECT_EQ(harness_.find("placementReadout")->property("text").toString(), "x 0.00  y 0.00");
        EXPECT_EQ(harness_.find("rotationReadout")->property("text").toString(), "1.00 rad");
        EXPECT_TRUE(harness_.find("resetThisMode"));
        photograph(QStringLiteral("panel-helix"), dark);
    }
    click(harness_.find("addHelix"));
    ASSERT_EQ(settings->helix().instances.size(), 2u);
    EXPECT_EQ(settings->helix().selectedInstanceIndex, 1);
    EXPECT_EQ(state->panelEditing().selectedHelixInstanceIndex(), 1);
    EXPECT_EQ(harness_.find("editingNote")->property("text").toString(), "You are editing settings for DNA 2");
    ASSERT_TRUE(chipPlaced(harness_, "helixChip:", 2));

    // A chip by the keyboard, then the strand row edits that helix.
    QQuickItem* first = harness_.find("helixChip:1")->childItems().at(0);
    first->forceActiveFocus();
    QTest::keyClick(harness_.window(), Qt::Key_Space);
    EXPECT_EQ(state->panelEditing().selectedHelixInstanceIndex(), 0);
    EXPECT_EQ(settings->helix().selectedInstanceIndex, 0);
    typeInto(part(row("Radius"), "field"), "0.5");
    EXPECT_EQ(settings->helix().instances[0].radius, 0.5f);
    EXPECT_EQ(settings->helix().instances[1].radius, 0.3f);

    QQuickItem* remove = harness_.find("deleteHelix");
    ASSERT_TRUE(remove && remove->isVisible());
    click(remove);
    ASSERT_EQ(settings->helix().instances.size(), 1u);
    EXPECT_EQ(settings->helix().instances[0].radius, 0.3f) << "the selected helix went";
    EXPECT_FALSE(harness_.find("deleteHelix")->isVisible());
}

// The placement pad and the gizmo act on the selected helix: a marker
// dragged to the pad's corner is placed at the range's end and selected, and
// the gizmo turns to where the pointer is, ignoring the 2 points round its
// centre.
TEST_F(PanelViews, HelixPlacementAndRotationByMouse)
{
    HelixParameters helix = settings->helix();
    helix.instances = {HelixInstance{}, HelixInstance{}};
    helix.instances[1].positionX = 0.6f;
    helix.selectedInstanceIndex = 0;
    settings->setHelix(helix);
    state->panelEditing().setSelectedHelixInstanceIndex(0);
    ASSERT_TRUE(showPanel("HelixPanel", Theme::helix, true, {820, 1000}));

    QQuickItem* pad = harness_.find("placementPicker");
    QQuickItem* marker = harness_.find("helixMarker1");
    ASSERT_TRUE(pad && marker);
    const QPoint corner = pad->mapToScene({pad->width() + 30, -30}).toPoint();
    QTest::mousePress(harness_.window(), Qt::LeftButton, {}, QmlViewHarness::centreOf(marker));
    QTest::mouseMove(harness_.window(), corner);
    QTest::mouseRelease(harness_.window(), Qt::LeftButton, {}, corner);
    EXPECT_EQ(state->panelEditing().selectedHelixInstanceIndex(), 1);
    EXPECT_EQ(settings->helix().selectedInstanceIndex, 1);
    EXPECT_FLOAT_EQ(settings->helix().instances[1].positionX, 1.2f);
    EXPECT_FLOAT_EQ(settings->helix().instances[1].positionY, -1.2f);
    EXPECT_EQ(harness_.find("placementReadout")->property("text").toString(), "x 1.20  y -1.20");

    QQuickItem* gizmo = harness_.find("rotationGizmo");
    ASSERT_TRUE(gizmo);
    const auto at = [gizmo](double dx, double dy) {
        return gizmo->mapToScene({gizmo->width() / 2 + dx, gizmo->height() / 2 + dy}).toPoint();
    };
    QTest::mousePress(harness_.window(), Qt::LeftButton, {}, at(1, 1));
    QTest::mouseRelease(harness_.window(), Qt::LeftButton, {}, at(1, 1));
    EXPECT_FLOAT_EQ(settings->helix().instances[1].rotation, 1.0f) << "within 2 points of the centre";
    QTest::mousePress(harness_.window(), Qt::LeftButton, {}, at(40, 0));
    QTest::mouseRelease(harness_.window(), Qt::LeftButton, {}, at(40, 0));
    EXPECT_FLOAT_EQ(settings->helix().instances[1].rotation, 0.0f);
    EXPECT_EQ(harness_.find("rotationReadout")->property("text").toString(), "0.00 rad");
    QTest::mousePress(harness_.window(), Qt::LeftButton, {}, at(0, 40));
    QTest::mouseRelease(harness_.window(), Qt::LeftButton, {}, at(0, 40));
    EXPECT_NEAR(settings->helix().instances[1].rotation, 1.5708, 1e-3);
    EXPECT_EQ(harness_.find("rotationReadout")->property("text").toString(), "1.57 rad");
    EXPECT_FLOAT_EQ(settings->helix().instances[0].rotation, 1.0f) << "only the selected helix turns";
}

// A scene may bring fewer helices than the stored selection: the window
// keeps the index as stored and the panel shows the last helix.
TEST_F(PanelViews, AStoredSelectionPastTheListShowsTheLastHelix)
{
    HelixParameters helix = settings->helix();
    helix.instances = {HelixInstance{}, HelixInstance{}, HelixInstance{}};
    helix.selectedInstanceIndex = 5;
    settings->setHelix(helix);
    state->handleWindowAppear();
    EXPECT_EQ(state->panelEditing().selectedHelixInstanceIndex(), 5);
    ASSERT_TRUE(showPanel("HelixPanel", Theme::helix, true, {820, 1000}));
    EXPECT_EQ(harness_.find("editingNote")->property("text").toString(), "You are editing settings for DNA 3");
    EXPECT_EQ(harness_.find("helixCount")->property("text").toString(), "3");
}

TEST_F(PanelViews, PlantsAreAddedSelectedAndRemovedFromTheirChips)
{
    for (bool dark : {false, true}) {
        ASSERT_TRUE(showPanel("GardenPanel", Theme::garden, dark, {820, 1500}));
        EXPECT_TRUE(row("Plant Size") && row("Breeze Power") && row("Can Color"));
        if (qEnvironmentVariableIsSet("HALCYONITE_SCREENSHOT_UI_DIR")) {
            // The pictures show the plants, which are web pages: they are
            // given time to load and draw, in short steps (see
            // support/ProcessEventsUntil.h).
            EXPECT_TRUE(test::processEventsUntil(
                [&] { return testing::plantPagesDrawn(harness_.window()->contentItem(), harness_.grab()); },
                std::chrono::seconds(30)))
                << "a plant page never finished loading and drawing";
        }
        photograph(QStringLiteral("panel-garden"), dark);
    }
    click(harness_.find("addPlant"));
    ASSERT_EQ(settings->garden().instances.size(), 2u);
    EXPECT_EQ(settings->garden().instances[1].plantRawValue, "mochi");
    EXPECT_EQ(state->panelEditing().selectedGardenInstanceIndex(), 1);
    ASSERT_TRUE(chipPlaced(harness_, "plantChip:", 2));

    QQuickItem* first = harness_.find("plantChip:1");
    click(first->childItems().at(0));
    EXPECT_EQ(settings->garden().selectedInstanceIndex, 0);
    EXPECT_EQ(state->panelEditing().selectedGardenInstanceIndex(), 0);

    QQuickItem* badge = part(first, "removePlant");
    ASSERT_TRUE(badge && badge->isVisible());
    click(badge);
    ASSERT_EQ(settings->garden().instances.size(), 1u);
    EXPECT_EQ(settings->garden().instances[0].plantRawValue, "mochi") << "the selected corgi went";

    click(harness_.find("wateringCan"));
    EXPECT_TRUE(settings->garden().wateringCan.isVisible);
    EXPECT_EQ(state->panelEditing().selectGardenWateringCanRequestID(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return state->panelEditing().selectedGardenWateringCan(); }))
        << "the board selects the can it was asked to";

    click(harness_.find("resetAllGrowth"));
    EXPECT_TRUE(state->page().showResetAllGrowthConfirmation());
    click(harness_.find("applyVaseColorToAll"));
    EXPECT_TRUE(state->page().showGardenApplyVaseColorConfirmation());
}

// Dragging the selected plant's size up grows the plant, but the board
// above the slider keeps its height until the drag ends: the slider stays
// under the pointer, and the top of the slider is the top of the range.
TEST_F(PanelViews, DraggingPlantSizeKeepsTheSliderUnderThePointer)
{
    ASSERT_TRUE(showPanel("GardenPanel", Theme::garden, true, {820, 1500}));
    QQuickItem* scale = part(row("Plant Size"), "scale");
    QQuickItem* board = harness_.find("gardenBoard");
    ASSERT_TRUE(scale && board);
    ASSERT_FALSE(settings->garden().instances.empty());
    const double boardBefore = board->height();
    const QPointF origin = scale->mapToScene({0, 0});
    const auto at = [&](double f) {
        return QPointF(origin.x() + scale->width() / 2, origin.y() + scale->height() * f).toPoint();
    };
    QTest::mousePress(harness_.window(), Qt::LeftButton, {}, at(0.5));
    for (int step = 9; step >= 0; --step) {
        QTest::mouseMove(harness_.window(), at(step * 0.05));
        QTest::qWait(30);
        EXPECT_EQ(scale->mapToScene({0, 0}), origin) << "step " << step;
        EXPECT_EQ(board->height(), boardBefore) << "step " << step;
    }
    QTest::mouseRelease(harness_.window(), Qt::LeftButton, {}, at(0));
    EXPECT_NEAR(settings->garden().instances[0].scale, 1.8f, 0.01f);
    EXPECT_TRUE(QTest::qWaitFor([&] { return board->height() > boardBefore + 80; }))
        << "the board takes the plant's new height once the drag ends: " << board->height();
}

// The catalogue: a card restyles the selected plant, its badge plants a
// new one; the chevrons page the strip while it overflows and stop at its
// ends.
TEST_F(PanelViews, TheCatalogueRestylesAndPlantsAndPagesWithinItsEnds)
{
    ASSERT_TRUE(showPanel("GardenPanel", Theme::garden, false, {760, 1500}));
    QQuickItem* tofu = harness_.find("catalog:tofu");
    ASSERT_TRUE(tofu);
    click(tofu);
    EXPECT_EQ(settings->garden().instances.at(0).plantRawValue, "tofu");
    EXPECT_EQ(settings->garden().instances.size(), 1u);

    click(part(harness_.find("catalog:pocky"), "addPlantOf:pocky"));
    ASSERT_EQ(settings->garden().instances.size(), 2u);
    EXPECT_EQ(settings->garden().instances[1].plantRawValue, "pocky");
    EXPECT_EQ(settings->garden().selectedInstanceIndex, 1);

    QQuickItem* back = harness_.find("catalogBack");
    QQuickItem* forward = harness_.find("catalogForward");
    ASSERT_TRUE(back && forward);
    ASSERT_TRUE(QTest::qWaitFor([&] { return forward->isVisible(); })) << "810 points do not fit in 728";
    EXPECT_FALSE(back->property("pressable").toBool());
    auto* strip = qobject_cast<HorizontalStripController*>(harness_.find("catalogStrip"));
    ASSERT_TRUE(strip);
    click(forward);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const HorizontalStripMetrics m = strip->metrics();
        return std::abs(m.offset - (m.contentWidth - m.viewportWidth)) < 0.5;
    })) << "one page reaches the end and stops there";
    EXPECT_FALSE(forward->property("pressable").toBool());
    EXPECT_TRUE(back->property("pressable").toBool());
    back->forceActiveFocus();
    QTest::keyClick(harness_.window(), Qt::Key_Space);
    EXPECT_TRUE(QTest::qWaitFor([&] { return strip->metrics().offset == 0; }));
}

// The catalogue's plants sway only where someone looks: the card under the
// pointer, or the one with the keyboard's focus; the others stand still, so
// eighteen web views do not draw every frame. The board's plant sways as
// the garden's setting says.
TEST_F(PanelViews, TheCataloguesPlantsSwayOnlyWhereLookedAt)
{
    ASSERT_TRUE(showPanel("GardenPanel", Theme::garden, false, {760, 1500}));
    const auto swaying = [&](const char* card) {
        QQuickItem* page = part(harness_.find(card), "plantPage");
        return page && page->property("animationsEnabled").toBool();
    };
    const char* const cards[] = {"catalog:corgi", "catalog:tofu", "catalog:pocky"};
    for (const char* card : cards)
        EXPECT_FALSE(swaying(card)) << card << " sways with nobody looking";

    QTest::mouseMove(harness_.window(), QmlViewHarness::centreOf(harness_.find("catalog:tofu")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return swaying("catalog:tofu"); })) << "the card under the pointer";
    EXPECT_FALSE(swaying("catalog:corgi"));

    // The pointer gone, the keyboard on another card.
    QTest::mouseMove(harness_.window(), {2, 2});
    harness_.find("catalog:pocky")->forceActiveFocus(Qt::TabFocusReason);
    EXPECT_TRUE(QTest::qWaitFor([&] { return swaying("catalog:pocky") && !swaying("catalog:tofu"); }));
    // Its "+" badge is the same card.
    part(harness_.find("catalog:pocky"), "addPlantOf:pocky")->forceActiveFocus(Qt::TabFocusReason);
    EXPECT_TRUE(swaying("catalog:pocky"));

    QQuickItem* board = harness_.find("gardenBoard");
    QQuickItem* boardPlant = board ? part(board, "plantPage") : nullptr;
    ASSERT_TRUE(boardPlant);
    EXPECT_TRUE(boardPlant->property("animationsEnabled").toBool());
}

} // namespace
} // namespace halcyonite::ui

namespace halcyonite::ui {
namespace {

QString panelFixture(const char* name)
{
    return QStringLiteral(HALCYONITE_SOURCE_DIR "/tests/ui/panels/fixtures/") + QString::fromUtf8(name);
}

// The star field, ASCII, liquid glass and video panels and the star field's
// Autopilot card in both appearances, each with rows a user looks for.
TEST_F(PanelViews, TheMediaPanelsShowTheirRowsInBothAppearances)
{
    SpaceParameters space = settings->space();
    space.cameraAutopilotEnabled = true;
    settings->setSpace(space);
    AsciiParameters ascii = settings->ascii();
    ascii.mode = AsciiContentMode::image;
    ascii.imagePath = panelFixture("petit café.png");
    ascii.imageAutoLevels = false;
    settings->setAscii(ascii);
    VideoBackgroundParameters video = settings->video();
    video.filePath = QStringLiteral("/home/me/Videos/Harbour at dusk.mp4");
    settings->setVideo(video);
    struct Case {
        const char* type;
        Theme theme;
        const char* screenshot;
        std::vector<const char*> rows;
        QSize size;
    };
    const Case cases[] = {
        {"SpacePanel",
         Theme::space,
         "panel-space",
         {"Star Color", "Cloud Color", "Star Size", "Background Opacity"},
         {820, 700}},
        {"SpaceAutoPilotSection",
         Theme::space,
         "autopilot-space",
         {"Camera Autopilot", "Autopilot Speed", "Move Into Stars"},
         {720, 420}},
        {"AsciiPanel",
         Theme::ascii,
         "panel-ascii",
         {"Color", "Content Mode", "Image Sizing", "Black Point", "Font", "Hover Letter Shuffle", "Hover Scale",
          "Opacity"},
         {820, 1500}},
        {"LiquidGlassPanel",
         Theme::liquidGlass,
         "panel-liquidglass",
         {"Refraction", "Saturation", "Cursor Lens", "Show Border", "Lens Size", "Border Width"},
         {900, 1360}},
        {"VideoPanel",
         Theme::video,
         "panel-video",
         {"Playback Speed", "Dim Amount", "Mute Audio", "Sizing", "Quality"},
         {820, 640}},
    };
    for (const Case& c : cases) {
        for (bool dark : {false, true}) {
            SCOPED_TRACE(c.type);
            ASSERT_TRUE(showPanel(c.type, c.theme, dark, c.size));
            for (const char* label : c.rows)
                EXPECT_TRUE(row(label) && row(label)->isVisible()) << label;
            EXPECT_TRUE(testing::drewSomething(harness_.grab()));
            photograph(QString::fromLatin1(c.screenshot), dark);
        }
    }
}

// The camera's switch by mouse: a parked camera gets its speed and its rows;
// off again by Space from the keyboard.
TEST_F(PanelViews, TheCameraAutopilotSwitchGivesAStoppedCameraASpeed)
{
    SpaceParameters space = settings->space();
    space.cameraAutopilotEnabled = false;
    space.infallSpeed = 0.0f;
    settings->setSpace(space);
    ASSERT_TRUE(showPanel("SpaceAutoPilotSection", Theme::space, true, {720, 420}));
    EXPECT_FALSE(row("Autopilot Speed"));
    click(part(row("Camera Autopilot"), "toggle"));
    EXPECT_TRUE(settings->space().cameraAutopilotEnabled);
    EXPECT_EQ(settings->space().infallSpeed, 0.1f);
    ASSERT_TRUE(QTest::qWaitFor([&] { return row("Autopilot Speed") && row("Autopilot Speed")->isVisible(); }));
    EXPECT_EQ(part(row("Autopilot Speed"), "field")->property("text").toString(), "0.10");

    QQuickItem* toggle = part(row("Camera Autopilot"), "toggle");
    toggle->forceActiveFocus();
    QTest::keyClick(harness_.window(), Qt::Key_Space);
    EXPECT_FALSE(settings->space().cameraAutopilotEnabled);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !row("Autopilot Speed"); }));
}

// ASCII: "Image" by mouse brings the picture's rows; the upload button opens
// the file dialog, and Return on the fixture picture there takes it with
// image mode and full density and names it; a file that is no picture is
// refused in words and the picture stays. The custom charset is typed.
TEST_F(PanelViews, AsciiPictureIsChosenAndABadFileRefused)
{
    QQuickItem* panel = showPanel("AsciiPanel", Theme::ascii, true, {820, 1500});
    ASSERT_TRUE(panel);
    EXPECT_FALSE(row("Image Source"));
    EXPECT_TRUE(row("Hover Shuffle Speed")) << "random characters always shuffle";
    click(part(row("Content Mode"), "segment_image"));
    EXPECT_EQ(settings->ascii().mode, AsciiContentMode::image);
    ASSERT_TRUE(QTest::qWaitFor([&] { return row("Image Source") && row("Image Source")->isVisible(); }));

    QObject* dialog = panel->property("imageDialog").value<QObject*>();
    ASSERT_TRUE(dialog);
    const auto upload = [&] { click(harness_.find("uploadImage")); };
    testing::answerFileDialog(harness_, dialog, panelFixture("petit café.png"), upload);
    EXPECT_EQ(settings->ascii().imagePath, panelFixture("petit café.png"));
    EXPECT_EQ(settings->ascii().density, 3.0f);
    ASSERT_TRUE(QTest::qWaitFor([&] { return harness_.find("imageFileName")->property("text") == "petit café.png"; }));
    EXPECT_FALSE(harness_.find("imageError")->isVisible());

    testing::answerFileDialog(harness_, dialog, panelFixture("not-a-picture.png"), upload);
    EXPECT_EQ(settings->ascii().imagePath, panelFixture("petit café.png")) << "the picture in use stays";
    ASSERT_TRUE(QTest::qWaitFor([&] { return harness_.find("imageError")->isVisible(); }));
    EXPECT_TRUE(harness_.find("imageError")->property("text").toString().contains("not-a-picture.png"));

    // With the shuffle off, a picture's letters keep still: no shuffle rows.
    click(part(row("Hover Letter Shuffle"), "toggle"));
    EXPECT_FALSE(settings->ascii().imageHoverShuffleEnabled);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !row("Hover Shuffle Speed"); }));

    click(part(row("Charset Source"), "segment_custom"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return harness_.find("customCharset") != nullptr; }));
    QQuickItem* input = harness_.find("customCharset")->property("inputItem").value<QQuickItem*>();
    typeInto(input, " .oO@");
    EXPECT_EQ(settings->ascii().charset, " .oO@");
}

// Liquid glass: a shape chip brings "Corner Radius", switching the lens off
// takes its shape and rows away; the sizing chip is written again when
// pressed twice.
TEST_F(PanelViews, LiquidGlassLensShapeAndSwitchByMouse)
{
    settings->setLiquidGlass(LiquidGlassParameters{});
    ASSERT_TRUE(showPanel("LiquidGlassPanel", Theme::liquidGlass, false, {900, 1000}));
    EXPECT_TRUE(harness_.find("uploadHint")->isVisible());
    EXPECT_EQ(harness_.find("wallpaperFileName")->property("text").toString(), "None");
    EXPECT_FALSE(row("Corner Radius"));
    click(harness_.find("shape:roundedSquare"));
    EXPECT_EQ(settings->liquidGlass().lensShape, LiquidGlassLensShape::roundedSquare);
    ASSERT_TRUE(QTest::qWaitFor([&] { return row("Corner Radius") && row("Corner Radius")->isVisible(); }));

    QSignalSpy hooks(settings.get(), &SettingsStore::snapshotRebuilt);
    click(harness_.find("sizing:fit"));
    click(harness_.find("sizing:fit"));
    EXPECT_EQ(settings->liquidGlass().imageSizing, LiquidGlassImageSizing::fit);
    EXPECT_EQ(hooks.count(), 2) << "the selected chip writes again";

    click(part(row("Cursor Lens"), "toggle"));
    EXPECT_FALSE(settings->liquidGlass().lensEnabled);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !row("Lens Size"); }));
    EXPECT_FALSE(harness_.find("lensShapeBlock")->isVisible());
    EXPECT_TRUE(row("Show Border") && row("Show Border")->isVisible()) << "the border switch stays";
}

// Liquid glass: the upload button's dialog takes a picture, which becomes the
// glass's wallpaper and every screen's desktop picture and is named; a file
// that is no picture is refused in words and touches neither.
TEST_F(PanelViews, LiquidGlassWallpaperIsChosenAndABadFileRefused)
{
    settings->setLiquidGlass(LiquidGlassParameters{});
    QQuickItem* panel = showPanel("LiquidGlassPanel", Theme::liquidGlass, false, {900, 1000});
    ASSERT_TRUE(panel);
    QObject* dialog = panel->property("imageDialog").value<QObject*>();
    ASSERT_TRUE(dialog);
    const auto upload = [&] { click(harness_.find("uploadWallpaper")); };
    const QString picture = panelFixture("petit café.png");

    testing::answerFileDialog(harness_, dialog, picture, upload);
    EXPECT_EQ(settings->liquidGlass().imagePath, picture);
    EXPECT_EQ(desktopPictures, std::vector<QString>{picture});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !harness_.find("uploadHint")->isVisible(); }));
    EXPECT_EQ(harness_.find("wallpaperFileName")->property("text").toString(), "petit café.png");
    EXPECT_FALSE(harness_.find("wallpaperError")->isVisible());

    testing::answerFileDialog(harness_, dialog, panelFixture("not-a-picture.png"), upload);
    EXPECT_EQ(settings->liquidGlass().imagePath, picture) << "the picture in use stays";
    EXPECT_EQ(desktopPictures.size(), 1u) << "the desktop keeps its picture";
    ASSERT_TRUE(QTest::qWaitFor([&] { return harness_.find("wallpaperError")->isVisible(); }));
    EXPECT_TRUE(harness_.find("wallpaperError")->property("text").toString().contains("not-a-picture.png"));
}

// Video: the chooser's answer names the file and brings Clear; Clear by
// mouse empties the path alone.
TEST_F(PanelViews, VideoIsChosenAndCleared)
{
    // The dialog takes only a file that is there, and the panel only one
    // that plays.
    QDir(home.path()).mkpath("Videos");
    const QString clip = home.path() + "/Videos/Harbour at dusk.mp4";
    QString error;
    ASSERT_TRUE(halcyonite::testing::makeTestClip(clip, QStringLiteral("ball"), {160, 120}, 1.0, &error))
        << error.toStdString();
    VideoBackgroundParameters video;
    video.dimAmount = 0.4f;
    settings->setVideo(video);
    QQuickItem* panel = showPanel("VideoPanel", Theme::video, true, {820, 640});
    ASSERT_TRUE(panel);
    EXPECT_EQ(harness_.find("videoFileName")->property("text").toString(), "No video selected");
    EXPECT_EQ(harness_.find("uploadVideo")->property("text").toString(), "Upload Video");
    EXPECT_FALSE(harness_.find("clearVideo")->isVisible());

    QObject* dialog = panel->property("videoDialog").value<QObject*>();
    ASSERT_TRUE(dialog);
    testing::answerFileDialog(harness_, dialog, clip, [&] { click(harness_.find("uploadVideo")); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return settings->video().filePath == clip; }, 30000));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return harness_.find("videoFileName")->property("text") == "Harbour at dusk.mp4"; }));
    EXPECT_EQ(harness_.find("uploadVideo")->property("text").toString(), "Replace Video");

    click(harness_.find("clearVideo"));
    EXPECT_EQ(settings->video().filePath, "");
    EXPECT_EQ(settings->video().dimAmount, 0.4f);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !harness_.find("clearVideo")->isVisible(); }));

    click(part(row("Sizing"), "segment_fit"));
    EXPECT_EQ(settings->video().scaleMode, VideoScaleMode::fit);
    EXPECT_EQ(part(row("Sizing"), "choiceName")->property("text").toString(), "Fit");
}

// A file that is no video, chosen in the dialog: the panel says so under
// the file's name, and the video stays as it was (nothing turns black).
TEST_F(PanelViews, AFileThatIsNoVideoIsRefusedInThePanel)
{
    const QString notes = home.path() + "/notes.mp4";
    QFile file(notes);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("Shopping list\n").repeated(200));
    file.close();
    QQuickItem* panel = showPanel("VideoPanel", Theme::video, true, {820, 640});
    ASSERT_TRUE(panel);
    EXPECT_FALSE(harness_.find("videoMessage")->isVisible());

    QObject* dialog = panel->property("videoDialog").value<QObject*>();
    ASSERT_TRUE(dialog);
    testing::answerFileDialog(harness_, dialog, notes, [&] { click(harness_.find("uploadVideo")); });
    QQuickItem* message = harness_.find("videoMessage");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return message->property("text").toString().contains("cannot be played as a video"); }, 30000));
    EXPECT_TRUE(message->isVisible());
    EXPECT_TRUE(message->property("text").toString().startsWith(QStringLiteral("\u201Cnotes.mp4\u201D")));
    EXPECT_EQ(settings->video().filePath, "");
    EXPECT_EQ(harness_.find("videoFileName")->property("text").toString(), "No video selected");
}

} // namespace
} // namespace halcyonite::ui
