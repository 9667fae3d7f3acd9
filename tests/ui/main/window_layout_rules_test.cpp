// The rules the main window's views follow, without a window: where the
// guide goes, the theme catalogue and its hover, the
// parameter sections of every theme and the scene card's texts.

#include "support/ModelContract.h"
#include "artwork/CoverImageManager.h"
#include "artwork/DownloadServer.h"
#include "ui/main/OnboardingPlacement.h"
#include "ui/main/SceneCardRules.h"
#include "ui/main/ThemeCatalog.h"
#include "ui/main/MainWindowState.h"
#include "ui/main/ThemeCatalogModel.h"
#include "ui/main/ThemeSections.h"

#include <QImage>
#include <QTest>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

namespace halcyonite::ui {
namespace {

TEST(OnboardingPlacement, CardWidthIsFortyTwoPercentWithinBounds)
{
    // 42 % of 900 is 378, which lies inside the bounds. 600 would give 252 and is raised to 300,
    // and 1200 would give 504 and is cut to 430.
    const std::pair<double, double> cases[] = {{900, 378}, {600, 300}, {1200, 430}};
    for (const auto& [width, card] : cases)
        EXPECT_DOUBLE_EQ(OnboardingPlacement::place(width, 800, QRectF(10, 10, 50, 50)).cardWidth, card) << width;
}

TEST(OnboardingPlacement, CardGoesBelowWhenThereIsRoomElseAbove)
{
    // A highlight whose bottom lies at 500 (target grown by 10 on each side).
    const QRectF target(100, 410, 200, 80);
    // The grown highlight runs from y 400 to 500, and the card's centre goes 130 past its lower
    // edge: 500 + 130 = 630.
    EXPECT_DOUBLE_EQ(OnboardingPlacement::place(1000, 800, target).cardCenter.y(), 630);
    const auto above = OnboardingPlacement::place(1000, 700, target);
    // At a height of 700 the card changes sides and its centre goes 130 over the highlight's upper
    // edge, 400 - 130 = 270. The floor of 130 has no effect here. It does in the next case, where
    // the grown top is 10 and 10 - 130 would put the centre at -120, outside the window.
    EXPECT_DOUBLE_EQ(above.cardCenter.y(), std::max(400.0 - 130, 130.0));
    // Near the top, "above" is held at 130.
    EXPECT_DOUBLE_EQ(OnboardingPlacement::place(1000, 250, QRectF(0, 20, 10, 10)).cardCenter.y(), 130);
    // Sideways the card keeps to the middle of the window, 1000 / 2, although the target's own
    // centre is at 200.
    EXPECT_DOUBLE_EQ(OnboardingPlacement::place(1000, 800, target).cardCenter.x(), 500);
}

TEST(OnboardingPlacement, NoTargetHighlightsTheFallbackNearTheTop)
{
    const auto placement = OnboardingPlacement::place(1000, 800, std::nullopt);
    // The rectangle is compared whole: 260 wide from 370 to 630, so centred in 1000. The 10 a real
    // target grows by must not be added to these numbers.
    EXPECT_EQ(placement.highlight, QRectF(1000 / 2.0 - 130, 72, 260, 76));
}

TEST(ThemeCatalog, SeventeenEntriesInCatalogueOrder)
{
    // The order is part of the check, so a theme that is added or moved in the catalogue has to be
    // added or moved here as well.
    const QStringList ids{"video", "weather", "ticker", "garden", "space", "liquidGlass", "contour", "magnetic", "math",
                          "helix", "ascii",   "glyphs", "smoke",  "tide",  "pulse",       "neon",    "net"};
    const auto& entries = ThemeCatalog::entries();
    // This has to stop the test, because the loop below indexes ids by the catalogue's size and
    // would run past the end of a shorter list.
    ASSERT_EQ(entries.size(), static_cast<std::size_t>(ids.size()));
    for (std::size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(entries[i].id(), ids[static_cast<qsizetype>(i)]);

    const ThemeCatalogEntry& helix = ThemeCatalog::entry(Theme::helix);
    EXPECT_EQ(helix.label, "DNA");
    EXPECT_EQ(helix.icon, "circle.hexagonpath.fill");
    EXPECT_EQ(helix.accent, QColor::fromRgbF(0.4f, 0.8f, 1.0f));
    EXPECT_EQ(ThemeCatalog::entry(Theme::neon).label, "Neon Wireframe");
    EXPECT_EQ(ThemeCatalog::entry(Theme::magnetic).icon, "point.3.filled.connected.trianglepath.dotted");
    // QColor keeps sixteen bits a channel and compares them exactly, so the catalogue needs these
    // same fractions. 0.95 is stored as 62258 of 65535, while the nearest eight-bit value, 242 of
    // 255, would be stored as 62194.
    EXPECT_EQ(ThemeCatalog::accentColor(Theme::ticker), QColor::fromRgbF(0.95f, 0.16f, 0.12f));
    EXPECT_EQ(ThemeCatalog::entry(Theme::ticker).badge, ThemeBadge::isNew);
    int popular = 0;
    // Each comparison adds 0 or 1, so the sum is the number of entries with that badge.
    for (const auto& entry : entries)
        popular += entry.badge == ThemeBadge::popular;
    EXPECT_EQ(popular, 3);
    EXPECT_FALSE(ThemeCatalog::themeForId("Weather")) << "ids are raw values, exact";
}

// Without a download server a card shows the theme's own picture carried by
// the application; a theme without one would leave its card waiting.
TEST(ThemeCatalog, EveryCardHasAPictureCarriedByTheApplication)
{
    // A fresh, empty support folder, so no cover cached on disk can stand in for a missing bundled
    // one.
    QTemporaryDir support;
    DownloadServer none;
    none.applicationSupport = support.path().toStdString();
    CoverImageManager covers(none);
    for (const ThemeCatalogEntry& entry : ThemeCatalog::entries()) {
        SCOPED_TRACE(entry.id().toStdString());
        const QImage cover = covers.image(entry.theme);
        // A theme without a picture fails here too, since a null QImage is 0 wide.
        EXPECT_GE(cover.width(), 320);
        EXPECT_GE(cover.height(), 180);
        EXPECT_FALSE(covers.imageUrl(entry.id()).isEmpty());
    }
}

// With a download server set, a card waits for its cover with a spinner
// only while the cover may still come: a cover already cached shows at once,
// and once a download has failed the card stops waiting (the bundled cover
// stands in). Without a server the bundled covers stand in and no card waits.
TEST(ThemeCatalog, ACardWaitsForItsCoverOnlyWhileOneCanCome)
{
    QTemporaryDir support;
    DownloadServer server;
    server.applicationSupport = support.path().toStdString();
    const std::filesystem::path cached = server.applicationSupport / CoverImageManager::folderName;
    // QImage::save makes no folders, so the cache folder has to exist before the picture is
    // written.
    std::filesystem::create_directories(cached);
    QImage picture(16, 9, QImage::Format_RGB32);
    picture.fill(Qt::darkMagenta);
    // The file is named cover-pulse-ring, but the wait below looks for it under the theme id
    // "pulse", so this also covers the step from file name to id.
    ASSERT_TRUE(picture.save(QString::fromStdString((cached / "cover-pulse-ring.png").string())));
    server.baseUrl = QStringLiteral("https://127.0.0.1:9"); // nothing answers there
    CoverImageManager covers(server);
    ThemeCatalogModel model;
    test::checkModelContract(&model);
    model.setCovers(&covers);
    const auto pending = [&](int row) {
        return model.data(model.index(row), ThemeCatalogModel::CoverPendingRole).toBool();
    };
    const auto id = [&](int row) { return model.data(model.index(row), ThemeCatalogModel::IdRole).toString(); };
    // qWaitFor runs the event loop, which lets failed replies and the cached picture arrive. Both
    // conditions are needed: no download still running, and the pulse cover in memory.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (int row = 0; row < model.rowCount(); ++row)
                if (covers.cache().isDownloading(id(row)))
                    return false;
            return covers.cache().images().contains(QStringLiteral("pulse"));
        },
        15000));
    // The pulse row is checked along with the others but is settled for another reason: its cover
    // was on disk.
    for (int row = 0; row < model.rowCount(); ++row)
        EXPECT_FALSE(pending(row)) << id(row).toStdString() << ": its download failed, nothing more can come";

    DownloadServer none;
    none.applicationSupport = support.path().toStdString();
    CoverImageManager bundled(none);
    // The same model now changes to a manager without a server. No events are processed before the
    // rows are read, so the answer has to be right at once.
    model.setCovers(&bundled);
    for (int row = 0; row < model.rowCount(); ++row)
        EXPECT_FALSE(pending(row)) << id(row).toStdString();
}

// The icon bar and the cards share one catalogue, which keeps the hover.
TEST(ThemeCatalog, HoverFieldsKeepTheNewestTheme)
{
    ThemeCatalogModel catalog;
    catalog.iconBarHoverChanged(true, "net");
    catalog.iconBarHoverChanged(true, "tide"); // entered the neighbour first
    // The late leave from "net" may clear a field only if it still names "net". Clearing
    // regardless would lose the hover on "tide".
    catalog.iconBarHoverChanged(false, "net");
    EXPECT_EQ(catalog.hoveredCardTheme(), "tide");
    EXPECT_EQ(catalog.iconBarHoveredTheme(), "tide");
    catalog.themeCardHoverChanged(true, "smoke");
    EXPECT_EQ(catalog.hoveredCardTheme(), "smoke");
    EXPECT_EQ(catalog.iconBarHoveredTheme(), "tide") << "a card never writes the tool tip's field";
    // This leave empties the icon bar's field, which names "tide", but not the card's field, which
    // has moved on to "smoke".
    catalog.iconBarHoverChanged(false, "tide");
    EXPECT_TRUE(catalog.iconBarHoveredTheme().isEmpty());
    EXPECT_EQ(catalog.hoveredCardTheme(), "smoke");
}

TEST(ThemeSections, EveryThemeGetsItsSectionsInOrder)
{
    using enum Theme;
    const std::pair<Theme, QStringList> cases[] = {
        {ticker, {"Ticker Bands"}},
        {video, {"Video Background"}},
        {weather, {"Weather"}},
        {math, {"Math Parameters"}},
        {helix, {"DNA Parameters"}},
        {garden, {"Garden Board"}},
        {space, {"Autopilot", "Space Parameters"}},
        {liquidGlass, {"Liquid Glass"}},
        {tide, {"Tide Parameters"}},
        {neon, {"Neon Parameters"}},
        {contour, {"Autopilot", "Contour Parameters"}},
        {smoke, {"Autopilot", "Smoke Parameters"}},
        {magnetic, {"Autopilot", "Magnetic Parameters"}},
        {glyphs, {"Autopilot", "Glyph Parameters"}},
        {ascii, {"Autopilot", "ASCII Parameters"}},
        {pulse, {"Autopilot", "Pulse Parameters"}},
        {net, {"Autopilot", "Net Parameters"}},
    };
    // One row for each of the seventeen catalogue entries, so a new theme needs its row here too.
    ASSERT_EQ(std::size(cases), 17u);
    for (const auto& [theme, titles] : cases) {
        const auto sections = ThemeSections::forTheme(theme);
        QStringList got;
        for (const auto& section : sections)
            got << section.title;
        EXPECT_EQ(got, titles) << rawValue(theme);
        // Autopilot comes first exactly where two titles are listed. A theme with a single section
        // has only its own parameters.
        EXPECT_EQ(sections.front().isAutoPilot, titles.size() == 2) << rawValue(theme);
    }
    // Space has the same "Autopilot" title as the others but a panel of its own, which comparing
    // titles alone would not show.
    EXPECT_EQ(ThemeSections::forTheme(space).front().panel, "SpaceAutoPilotSection");
    EXPECT_EQ(ThemeSections::forTheme(net).front().panel, "AutoPilotSection");
    // For a theme with two sections, themeSection has to pass over the autopilot and give the
    // theme's own panel.
    EXPECT_EQ(ThemeSections::themeSection(ascii).panel, "AsciiPanel");
}

TEST(SceneCardRules, LiquidGlassDetail)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(SceneCardRules::liquidGlassDetailParts(true, 0.35, "circle", 0.05),
              QStringList({"R:0.350", "circle 0.05"}));
    // With the flag off the shape part is dropped, and an absent first number is still written, as
    // 0.000.
    EXPECT_EQ(SceneCardRules::liquidGlassDetailParts(false, std::nullopt, "circle", 0.3), QStringList({"R:0.000"}));
    EXPECT_EQ(SceneCardRules::liquidGlassDetailParts(true, nan, "roundedSquare", INFINITY),
              QStringList({"R:0.000", "roundedSquare 0.05"}))
        << "a number that is not finite counts as absent";

    ScenePayload payload;
    payload.themeRawValue = "liquidGlass";
    payload.numbers["liquidGlassRefraction"] = 0.35f;
    payload.bools["liquidGlassLensEnabled"] = true;
    // The payload holds neither a shape nor a second number, so "circle" and 0.05 are the
    // defaults. The float 0.35f is slightly off 0.35, which three decimals round away.
    EXPECT_EQ(SceneCardRules::liquidGlassDetail(payload), QString("R:0.350 \u00B7 circle 0.05"));
    // The numbers stay in the payload, so the theme's raw value alone decides that there is no
    // detail. It is matched exactly, capitals included.
    payload.themeRawValue = "tide";
    EXPECT_FALSE(SceneCardRules::liquidGlassDetail(payload));
    payload.themeRawValue = "LiquidGlass";
    EXPECT_FALSE(SceneCardRules::liquidGlassDetail(payload));
}

TEST(SceneCardRules, ApplyTileInEveryState)
{
    struct Case {
        bool applied, applying, enabled;
        QString title;
        bool pressable;
        SceneTileKind kind;
    };
    // All eight combinations of the three flags. Only one can be pressed: enabled, not applied and
    // not applying. While applying, the title says so even if the scene is already applied, but
    // the kind follows applied alone.
    const Case cases[] = {
        {false, false, true, "Apply", true, SceneTileKind::primary},
        {false, false, false, "Apply", false, SceneTileKind::primary},
        {false, true, true, "Applying", false, SceneTileKind::primary},
        {false, true, false, "Applying", false, SceneTileKind::primary},
        {true, false, true, "Applied", false, SceneTileKind::applied},
        {true, false, false, "Applied", false, SceneTileKind::applied},
        {true, true, true, "Applying", false, SceneTileKind::applied},
        {true, true, false, "Applying", false, SceneTileKind::applied},
    };
    for (const Case& c : cases) {
        const SceneApplyTile tile = SceneCardRules::applyTile(c.applied, c.applying, c.enabled);
        SCOPED_TRACE(c.title.toStdString());
        EXPECT_EQ(tile.title, c.title);
        EXPECT_EQ(tile.pressable, c.pressable);
        EXPECT_EQ(tile.kind, c.kind);
        // The spinner follows applying and the icon follows applied, so a scene being applied
        // again spins and keeps its filled tick.
        EXPECT_EQ(tile.spinning, c.applying);
        EXPECT_EQ(tile.icon, c.applied ? "checkmark.circle.fill" : "checkmark.circle");
    }
}

} // namespace
} // namespace halcyonite::ui
