// The save row and the Saved Scenes page as a user meets them: the real
// views in a real window on the test X server, over real stores on a
// temporary home, driven by QTest's mouse and key events.

#include "MainWindowFixture.h"

#include "platform/LocalFilePath.h"
#include "platform/PortalFileChooser.h"
#include "support/FakeFileChooserPortal.h"
#include "support/PrivateBus.h"
#include "ui/controls/DesktopFileChooser.h"
#include "ui/controls/FileDialogAnswer.h"
#include "ui/QmlViewHarness.h"
#include "ui/controls/SwatchEdge.h"
#include "ui/main/SceneLibraryModel.h"
#include "ui/main/WindowModels.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <vector>

Q_IMPORT_QML_PLUGIN(Halcyonite_MainPlugin)

namespace halcyonite {
namespace {

QQuickItem* shownNameField(QQuickItem* content);

using testing::QmlViewHarness;

class SceneLibraryPanelTest : public test::MainWindowFixture {
protected:
    QQuickItem* show(const char* type, bool dark, QSize size = {900, 720})
    {
        settings->setUiAppearanceMode(dark ? UIAppearanceMode::dark : UIAppearanceMode::light);
        harness.setDark(dark);
        harness.context()->setContextProperty("testWindowState", state.get());
        QQuickItem* view =
            harness.show(QByteArray("import Halcyonite.Main\n") + type + " { width: "
                             + QByteArray::number(size.width() - 32) + "; windowState: testWindowState }",
                         size);
        // Laid out and drawn, with the scenes' previews (loaded in the
        // background) in.
        EXPECT_TRUE(harness.waitForFrame() && harness.waitForImages());
        return view;
    }
    void type(const char* text)
    {
        for (const char* c = text; *c; ++c)
            QTest::keyClick(harness.window(), *c);
    }
    QQuickItem* find(const char* name) { return harness.find(name); }
    void click(QQuickItem* item)
    {
        ASSERT_TRUE(item);
        QTest::mouseClick(harness.window(), Qt::LeftButton, {}, QmlViewHarness::centreOf(item));
    }
    // A scene the store could not write (a full disk, say) fails here, in
    // the store's words, not later as a strip with a card missing.
    QString add(const std::string& name, Theme theme)
    {
        const auto id = library->saveScene(name, theme, settings->captureScenePayload(theme));
        EXPECT_TRUE(id.ok()) << name << " was not stored: " << id.error();
        return id.ok() ? id.value().toString(QUuid::WithoutBraces) : QString();
    }
    // The only current card's Export tile pressed: the name field of Qt
    // Quick's own save dialog once it shows, or null.
    QQuickItem* exportFromTheOnlyCard(QObject* exportDialog)
    {
        const QList<QQuickItem*> cards = cardsIn("currentScenes");
        EXPECT_EQ(cards.size(), 1);
        if (cards.size() != 1)
            return nullptr;
        click(QmlViewHarness::findIn(cards[0], "exportTile"));
        if (!QTest::qWaitFor([&] { return exportDialog->property("visible").toBool(); }))
            return nullptr;
        return shownNameField(harness.window()->contentItem());
    }
    // The cards of one section, in their order on screen.
    QList<QQuickItem*> cardsIn(const char* section)
    {
        QList<QQuickItem*> cards;
        collect(find(section), cards);
        return cards;
    }
    static void collect(QQuickItem* item, QList<QQuickItem*>& cards)
    {
        if (!item)
            return;
        if (item->objectName() == "sceneCard")
            cards << item;
        for (QQuickItem* child : item->childItems())
            collect(child, cards);
    }

    static QString nameOf(QQuickItem* card)
    {
        return card->property("card").value<QObject*>()->property("name").toString();
    }

    // The texts of the shown buttons under `item` (a dialog's among them).
    static void collectButtonTexts(QQuickItem* item, QStringList& texts)
    {
        if (!item || !item->isVisible())
            return;
        if (item->inherits("QQuickAbstractButton"))
            texts << item->property("text").toString();
        for (QQuickItem* child : item->childItems())
            collectButtonTexts(child, texts);
    }

    void TearDown() override { EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText(); }

    QmlViewHarness harness;
};

TEST_F(SceneLibraryPanelTest, TypeANameAndSave)
{
    settings->setTheme(Theme::weather);
    add("Sunset", Theme::weather);
    for (const bool dark : {false, true}) {
        ASSERT_TRUE(show("SaveSceneRow", dark, {640, 90}));
        QQuickItem* field = QmlViewHarness::findIn(find("sceneNameField"), "textInput");
        ASSERT_TRUE(field);
        click(field);
        type(" sunset ");
        click(find("saveSceneButton"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return find("saveSceneValidation")->isVisible(); }, 5000));
        EXPECT_EQ(find("saveSceneValidation")->property("text").toString(), "A scene named \"sunset\" already exists.");
        // The error line takes the palette's error colour, which reads in
        // both appearances.
        EXPECT_EQ(find("saveSceneValidation")->property("color").value<QColor>().rgb(),
                  QQmlProperty::read(harness.appearance(), QStringLiteral("errorText")).value<QColor>().rgb());
        testing::saveScreenshot(harness.grab(), "save-row-taken", dark);
        state->scenes().setSceneNameDraft({});
    }

    QQuickItem* field = QmlViewHarness::findIn(find("sceneNameField"), "textInput");
    click(field);
    type("Dusk");
    EXPECT_FALSE(find("saveSceneValidation")->isVisible()) << "a keystroke clears the line";
    click(find("saveSceneButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !state->scenes().isSavingScene() && library->sceneCount() == 2; }, 5000));
    EXPECT_EQ(library->scenes().back().name, "Dusk");
    EXPECT_EQ(field->property("text").toString(), "");
    EXPECT_EQ(state->scenes().sceneLibraryMessage(), "Scene saved.");
}

TEST_F(SceneLibraryPanelTest, EmptyLibrary)
{
    settings->setTheme(Theme::tide);
    for (const bool dark : {false, true}) {
        ASSERT_TRUE(show("SceneLibraryPanel", dark, {900, 260}));
        EXPECT_EQ(find("sceneCountText")->property("text").toString(), "0 scenes");
        EXPECT_TRUE(find("emptyThemeText")->isVisible());
        EXPECT_EQ(find("emptyThemeText")->property("text").toString(), "No saved scenes for Tide yet.");
        EXPECT_FALSE(find("scenesDivider")->isVisible());
        EXPECT_FALSE(find("otherScenes")->isVisible());
        testing::saveScreenshot(harness.grab(), "scene-library-empty", dark);
    }
}

// The library as a first start shows it: the shipped starter scenes, each
// card with its own picture. With HALCYONITE_SCREENSHOT_UI_DIR set it saves
// scene-library-starters-light/-dark.png.
TEST_F(SceneLibraryPanelTest, StarterScenesShowTheirOwnPictures)
{
    withStarterScenes = true;
    open();
    settings->setTheme(Theme::tide);
    ASSERT_GE(library->scenes().size(), 8u);
    for (const bool dark : {false, true}) {
        ASSERT_TRUE(show("SceneLibraryPanel", dark));
        QList<QQuickItem*> cards = cardsIn("currentScenes");
        collect(find("otherScenes"), cards);
        EXPECT_GE(cards.size(), 4);
        testing::saveScreenshot(harness.grab(), "scene-library-starters", dark);
    }
}

TEST_F(SceneLibraryPanelTest, DragPageAndApply)
{
    settings->setTheme(Theme::contour);
    for (const char* name : {"Ridge", "Valley", "Plateau", "Canyon", "Mesa"})
        add(name, Theme::contour);
    const QString reef = add("Reef", Theme::net);
    add("Ebb", Theme::tide);
    for (const bool dark : {false, true}) {
        ASSERT_TRUE(show("SceneLibraryPanel", dark));
        testing::saveScreenshot(harness.grab(), "scene-library", dark);
    }
    EXPECT_TRUE(find("scenesDivider")->isVisible());
    const QList<QQuickItem*> current = cardsIn("currentScenes");
    ASSERT_EQ(current.size(), 5);
    EXPECT_EQ(find("sceneCountText")->property("text").toString(), "7 scenes");
    QQuickItem* strip = QmlViewHarness::findIn(find("currentScenes"), "sceneStrip");
    ASSERT_TRUE(strip);

    // Drag the strip left by 150 from a card's picture.
    const QPoint start = current[1]->mapToScene({120, 60}).toPoint();
    QTest::mousePress(harness.window(), Qt::LeftButton, {}, start);
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(harness.window(), start - QPoint(15 * step, 0), 10);
    QTest::mouseRelease(harness.window(), Qt::LeftButton, {}, start - QPoint(150, 0));
    ASSERT_TRUE(harness.waitForFrame());
    EXPECT_NEAR(strip->property("position").toDouble(), 150, 2);

    // The forward chevron pages by 272.
    QQuickItem* forward = QmlViewHarness::findIn(find("currentScenes"), "pageForward");
    ASSERT_TRUE(forward && forward->isVisible());
    click(forward);
    // The page turn glides: wait for where it comes to rest.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return std::abs(strip->property("position").toDouble() - (150 + 272)) <= 2; }, 5000));
    EXPECT_NEAR(strip->property("position").toDouble(), 150 + 272, 2);
    QQuickItem* back = QmlViewHarness::findIn(find("currentScenes"), "pageBack");
    EXPECT_TRUE(back->property("pressable").toBool());

    // Apply the other theme's scene from its card.
    const QList<QQuickItem*> others = cardsIn("otherScenes");
    ASSERT_EQ(others.size(), 2);
    QQuickItem* reefCard = others[0];
    EXPECT_EQ(nameOf(reefCard), "Reef") << "other themes' scenes in library order";
    QStringList messages;
    QObject::connect(&state->scenes(), &ui::SceneLibraryState::sceneLibraryMessageChanged,
                     [&] { messages << state->scenes().sceneLibraryMessage(); });
    click(QmlViewHarness::findIn(reefCard, "applyTile"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return state->scenes().applyingSceneID().isEmpty() && !messages.isEmpty(); }, 2000));
    EXPECT_EQ(messages, (QStringList{"Applying Reef...", ""})) << "the applying line comes first";
    EXPECT_EQ(settings->theme(), Theme::net);
    EXPECT_EQ(state->scenes().appliedSceneID(), reef);
    // The lists follow the new theme.
    EXPECT_TRUE(QTest::qWaitFor([&] { return cardsIn("currentScenes").size() == 1; }, 5000));
    EXPECT_TRUE(harness.waitForFrame());
    const QList<QQuickItem*> now = cardsIn("currentScenes");
    ASSERT_EQ(now.size(), 1);
    EXPECT_EQ(QmlViewHarness::findIn(now[0], "applyTile")->property("title").toString(), "Applied");
}

// A screen reader's presence, as long as it lives: the items made meanwhile
// are in the reader's tree.
struct ReaderPresent {
    ReaderPresent() { QAccessible::setActive(true); }
    ~ReaderPresent() { QAccessible::setActive(false); }
    ReaderPresent(const ReaderPresent&) = delete;
    ReaderPresent& operator=(const ReaderPresent&) = delete;
};

// A screen reader meets nothing it could focus that has no place on the
// screen: a strip's scroll buttons are in its tree while they show (a strip
// longer than the row) and leave it while hidden (a strip that fits), and
// so does the line that says the theme has no scenes.
TEST_F(SceneLibraryPanelTest, AReaderMeetsTheStripsScrollButtonsOnlyWhereTheyShow)
{
    const ReaderPresent reader;
    settings->setTheme(Theme::contour);
    for (const char* name : {"Ridge", "Valley", "Plateau", "Canyon", "Mesa"})
        add(name, Theme::contour);
    add("Reef", Theme::net);
    ASSERT_TRUE(show("SceneLibraryPanel", false));
    struct Met {
        QString name;
        QRect place;
        QObject* object;
    };
    std::vector<Met> focusable;
    const std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* at) {
        if (!at)
            return;
        if (at->state().focusable)
            focusable.push_back({at->text(QAccessible::Name), at->rect(), at->object()});
        for (int i = 0; i < at->childCount(); ++i)
            walk(at->child(i));
    };
    walk(QAccessible::queryAccessibleInterface(harness.window()));
    QStringList placeless;
    for (const Met& met : focusable)
        if (met.place.isEmpty())
            placeless << (met.name.isEmpty() ? QString("(unnamed)") : met.name);
    EXPECT_TRUE(placeless.isEmpty()) << "focusable with no place: " << placeless.join(", ").toStdString();
    const auto met = [&](QQuickItem* item) {
        return std::any_of(focusable.begin(), focusable.end(), [&](const Met& m) { return m.object == item; });
    };
    const struct {
        const char* strip;
        bool shows;
    } strips[] = {{"currentScenes", true}, {"otherScenes", false}};
    for (const auto& strip : strips)
        for (const char* chevron : {"pageBack", "pageForward"}) {
            SCOPED_TRACE(std::string(strip.strip) + " " + chevron);
            QQuickItem* item = QmlViewHarness::findIn(find(strip.strip), chevron);
            ASSERT_TRUE(item);
            EXPECT_EQ(item->isVisible(), strip.shows);
            EXPECT_EQ(met(item), strip.shows);
        }
}

// A scene deleted from its card's Delete tile, by the keyboard, with the
// confirmation answered: the focus goes to the card that took its place,
// else the one before it, else the other list's first card, else the line
// that says the theme has no scenes. It is never left nowhere.
TEST_F(SceneLibraryPanelTest, FocusAfterADeleteGoesToTheNextCard)
{
    settings->setTheme(Theme::contour);
    for (const char* name : {"Ridge", "Valley", "Plateau"})
        add(name, Theme::contour);
    add("Reef", Theme::net);
    ASSERT_TRUE(show("SceneLibraryPanel", false));

    const auto cardNamed = [&](const QString& name) -> QQuickItem* {
        QList<QQuickItem*> cards = cardsIn("currentScenes");
        collect(find("otherScenes"), cards);
        for (QQuickItem* card : cards) {
            if (nameOf(card) == name)
                return card;
        }
        return nullptr;
    };
    const auto focusedCard = [&]() -> QString {
        for (QQuickItem* up = harness.window()->activeFocusItem(); up; up = up->parentItem()) {
            if (up->objectName() == "sceneCard")
                return nameOf(up);
        }
        return {};
    };
    // The theme's three in the order they show, then the other theme's.
    QStringList shown;
    for (QQuickItem* card : cardsIn("currentScenes"))
        shown << nameOf(card);
    ASSERT_EQ(shown.size(), 3);
    struct Step {
        QString deleted;
        QString focusedAfter; // a card, or none for the empty line
    };
    const Step steps[] = {{shown[1], shown[2]}, // the next card
                          {shown[2], shown[0]}, // the last: the one before
                          {shown[0], "Reef"},   // the list emptied: the other list's first
                          {"Reef", {}}};        // none left: the empty line
    for (const Step& step : steps) {
        SCOPED_TRACE(step.deleted.toStdString());
        QQuickItem* card = cardNamed(step.deleted);
        ASSERT_TRUE(card);
        QQuickItem* tile = QmlViewHarness::findIn(card, "deleteTile");
        tile->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(harness.window(), Qt::Key_Space);
        ASSERT_TRUE(state->scenes().hasPendingDeleteScene());
        // The confirmation sheet's Delete.
        state->scenes().confirmDeleteScene();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !cardNamed(step.deleted); }, 5000));
        if (!step.focusedAfter.isEmpty()) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return focusedCard() == step.focusedAfter; }, 5000))
                << "the focus is on " << focusedCard().toStdString();
            EXPECT_EQ(harness.window()->activeFocusItem()->objectName(), "deleteTile");
        } else {
            EXPECT_TRUE(QTest::qWaitFor([&] { return find("emptyThemeText")->hasActiveFocus(); }, 5000));
        }
    }
}

// The button of a file dialog (drawn on the window's overlay) that reads
// `text`.
QQuickItem* dialogButton(QQuickItem* item, const QString& text)
{
    if (item->inherits("QQuickAbstractButton") && item->property("text").toString() == text && item->isVisible())
        return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* button = dialogButton(child, text))
            return button;
    }
    return nullptr;
}

// A card's "Export" opens the save dialog in this window on "<name>.hyx" in
// the home folder, and its Save button writes the file there. "Import
// .hyx" opens the open dialog, and the exported file taken there comes back
// as a second scene.
TEST_F(SceneLibraryPanelTest, ExportAndImportThroughTheirDialogs)
{
    settings->setTheme(Theme::contour);
    add("Ridge", Theme::contour);
    const QString written = home.path() + "/Ridge.hyx";
    QQuickItem* panel = show("SceneLibraryPanel", false);
    ASSERT_TRUE(panel);
    QObject* exportDialog = panel->property("exportDialog").value<QObject*>();
    QObject* importDialog = panel->property("importDialog").value<QObject*>();
    ASSERT_TRUE(exportDialog && importDialog);
    EXPECT_EQ(exportDialog->property("parentWindow").value<QWindow*>(), harness.window());
    EXPECT_EQ(importDialog->property("parentWindow").value<QWindow*>(), harness.window());

    const QList<QQuickItem*> cards = cardsIn("currentScenes");
    ASSERT_EQ(cards.size(), 1);
    click(QmlViewHarness::findIn(cards[0], "exportTile"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return exportDialog->property("visible").toBool(); }));
    EXPECT_EQ(exportDialog->property("selectedFile").toUrl(), QUrl::fromLocalFile(written));
    QQuickItem* const content = harness.window()->contentItem();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QQuickItem* save = dialogButton(content, "Save");
        return save && save->isEnabled() && save->height() > 0;
    }));
    click(dialogButton(content, "Save"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !exportDialog->property("visible").toBool(); }));
    EXPECT_EQ(state->scenes().sceneLibraryMessage(), "Exported Ridge as .hyx");
    EXPECT_TRUE(QFileInfo::exists(written));

    testing::answerFileDialog(harness, importDialog, written, [&] { click(find("importScenesButton")); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return library->sceneCount() == 2; }, 5000));
    EXPECT_TRUE(state->scenes().sceneLibraryMessage().startsWith("Imported 1"))
        << state->scenes().sceneLibraryMessage().toStdString();
}

// A refused import says which file and why on the page, and a screen reader
// meets that line as an alert named by it; before there is anything to say
// the line is out of the reader's tree.
TEST_F(SceneLibraryPanelTest, ARefusedImportIsSaidByNameAndReadAsAnAlert)
{
    const ReaderPresent reader;
    settings->setTheme(Theme::contour);
    const QString empty = home.path() + "/Dawn.hyx";
    {
        QFile file(empty);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QQuickItem* panel = show("SceneLibraryPanel", false);
    ASSERT_TRUE(panel);
    QQuickItem* message = find("sceneLibraryMessage");
    ASSERT_TRUE(message);
    QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(message);
    ASSERT_TRUE(heard);
    EXPECT_FALSE(message->isVisible());
    const QObjectList children = message->children();
    const auto found = std::find_if(children.begin(), children.end(), [](const QObject* child) {
        return qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0;
    });
    const QObject* attached = found == children.end() ? nullptr : *found;
    ASSERT_TRUE(attached && attached->property("ignored").isValid());
    EXPECT_TRUE(attached->property("ignored").toBool()) << "nothing to say, nothing in the tree";

    QObject* importDialog = panel->property("importDialog").value<QObject*>();
    ASSERT_TRUE(importDialog);
    testing::answerFileDialog(harness, importDialog, empty, [&] { click(find("importScenesButton")); });
    const QString said =
        "Import failed: \"Dawn.hyx\" is not a valid Halcyonite .hyx scene file: the file is empty.";
    ASSERT_TRUE(QTest::qWaitFor([&] { return state->scenes().sceneLibraryMessage() == said; }, 5000))
        << state->scenes().sceneLibraryMessage().toStdString();
    ASSERT_TRUE(harness.waitForFrame());
    EXPECT_TRUE(message->isVisible());
    EXPECT_EQ(message->property("text").toString(), said);
    EXPECT_EQ(heard->role(), QAccessible::AlertMessage);
    EXPECT_EQ(heard->text(QAccessible::Name), said);
    EXPECT_FALSE(attached->property("ignored").toBool());
    EXPECT_EQ(library->sceneCount(), 0);
}

// The scene's Export opens a dialog that saves, in the user's home folder,
// offering the scene's name as it stands, and Escape closes it having
// written nothing.
TEST_F(SceneLibraryPanelTest, ExportOpensASaveDialogInTheHomeFolder)
{
    settings->setTheme(Theme::contour);
    add("Ridge #2", Theme::contour);
    ASSERT_TRUE(show("SceneLibraryPanel", true));
    const QList<QQuickItem*> cards = cardsIn("currentScenes");
    ASSERT_EQ(cards.size(), 1);
    QObject* dialog = nullptr;
    for (QObject* child : harness.root()->findChildren<QObject*>())
        if (child->property("title").toString() == "Export Scene")
            dialog = child;
    ASSERT_TRUE(dialog);
    click(QmlViewHarness::findIn(cards[0], "exportTile"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->property("visible").toBool(); }));
    EXPECT_EQ(dialog->property("currentFolder").toUrl(), QUrl::fromLocalFile(home.path()));
    EXPECT_EQ(dialog->property("selectedFile").toUrl(), QUrl::fromLocalFile(home.path() + "/Ridge #2.hyx"));
    QStringList buttons;
    collectButtonTexts(harness.window()->contentItem(), buttons);
    EXPECT_TRUE(buttons.contains("Save")) << buttons.join(", ").toStdString();
    EXPECT_FALSE(buttons.contains("Open")) << buttons.join(", ").toStdString();
    QTest::keyClick(harness.window(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->property("visible").toBool(); }));
    EXPECT_TRUE(QDir(home.path()).entryList({"*.hyx"}, QDir::Files).isEmpty());
}

// The file chooser the panels open, for as long as a test lives: the
// desktop's portal on a private bus (played by the test, or absent).
class ChooserOnPrivateBus {
public:
    ChooserOnPrivateBus()
    {
        ui::DesktopFileChooser::setChooser(std::make_shared<platform::PortalFileChooser>(bus.connect("client")));
    }
    ~ChooserOnPrivateBus() { ui::DesktopFileChooser::setChooser(nullptr); }
    test::PrivateBus bus{test::PrivateBus::Installed::absent};
};

// With the desktop's portal running, "Import .hyx" asks it for several
// scene files at once, scene files the filter it starts on, and imports
// every file chosen, one whose name is not valid UTF-8 among them.
TEST_F(SceneLibraryPanelTest, ImportTakesSeveralFilesFromTheDesktopsChooser)
{
    ChooserOnPrivateBus chooser;
    ASSERT_TRUE(chooser.bus.ok());
    test::FakeFileChooserPortal portal(chooser.bus.connect("portal"));
    ASSERT_TRUE(portal.ok());

    settings->setTheme(Theme::contour);
    add("Ridge", Theme::contour);
    const QByteArray folder = QFile::encodeName(home.path());
    const QByteArray plain = folder + "/Ridge.hyx";
    const QByteArray latin1 = folder + "/Cr\xeate.hyx"; // "Crête" as Latin-1 wrote it
    ASSERT_TRUE(library->exportScene(library->scenes().front(), plain.toStdString()));
    std::filesystem::copy_file(plain.toStdString(), latin1.toStdString());
    portal.answer = {0,
                     {QString::fromLatin1(platform::fileUrlOfPath(plain).toEncoded()),
                      QString::fromLatin1(platform::fileUrlOfPath(latin1).toEncoded())}};

    ASSERT_TRUE(show("SceneLibraryPanel", true));
    click(find("importScenesButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return library->sceneCount() == 3; }, 5000))
        << state->scenes().sceneLibraryMessage().toStdString();
    EXPECT_TRUE(state->scenes().sceneLibraryMessage().startsWith("Imported 2"))
        << state->scenes().sceneLibraryMessage().toStdString();
    ASSERT_EQ(portal.calls.size(), 1);
    EXPECT_EQ(portal.calls[0].method, "OpenFile");
    EXPECT_EQ(portal.calls[0].title, "Import Scenes");
    EXPECT_TRUE(portal.calls[0].options.value("multiple").toBool());
    EXPECT_EQ(portal.calls[0].currentFilter, "Scene files:*.hyx");
}

// The row Qt Quick's own file dialog shows selected, once its folder is read.
QQuickItem* selectedRow(QObject* dialog)
{
    QQuickItem* found = nullptr;
    const auto search = [&](auto& self, QQuickItem* item) -> void {
        if (QByteArray(item->metaObject()->className()).contains("FileDialogDelegate")
            && item->property("highlighted").toBool())
            found = item;
        for (QQuickItem* child : item->childItems())
            self(self, child);
    };
    auto* rows = dialog->property("contentItem").value<QQuickItem*>();
    const bool shown = rows && QTest::qWaitFor([&] {
                           search(search, rows);
                           return found != nullptr;
                       });
    return shown ? found : nullptr;
}

// The first item under `item` (itself included) that `wanted` picks.
QQuickItem* itemUnder(QQuickItem* item, const std::function<bool(QQuickItem*)>& wanted)
{
    if (!item || wanted(item))
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = itemUnder(child, wanted))
            return found;
    return nullptr;
}

// The name field of Qt Quick's own save dialog under `content`, once it
// shows and is laid out; null if it never does.
QQuickItem* shownNameField(QQuickItem* content)
{
    QQuickItem* field = nullptr;
    const bool shown = QTest::qWaitFor([&] {
        field = itemUnder(content, [](QQuickItem* item) { return item->objectName() == "fileNameTextField"; });
        return field && field->isVisible() && field->height() > 0;
    });
    return shown ? field : nullptr;
}

// The text an item draws, as the picture shows it: its plate is the colour
// most of the item's pixels take, its ink the colour that stands furthest
// from the plate (a glyph's stem, drawn whole).
struct DrawnText {
    QColor ink, plate;
};
DrawnText drawnText(const QImage& picture, const QQuickItem* item)
{
    const qreal scale = picture.devicePixelRatio();
    const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    const QRect pixels =
        QRect(QPoint(int(box.left() * scale), int(box.top() * scale)), QPoint(int(box.right() * scale) - 1,
                                                                               int(box.bottom() * scale) - 1))
        & picture.rect();
    QHash<QRgb, int> counts;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            ++counts[picture.pixel(x, y)];
    DrawnText drawn;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            drawn.plate = QColor(it.key());
        }
    double furthest = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (const double ratio = ui::SwatchEdge::contrastRatio(QColor(it.key()), drawn.plate); ratio > furthest) {
            furthest = ratio;
            drawn.ink = QColor(it.key());
        }
    return drawn;
}

// Where no portal runs, "Import .hyx" opens Qt Quick's own dialog in the
// window, on the scene files' filter, in the window's appearance: every
// text in it, the path bar and the filter box among them, reads as the
// window's own (light ink on a dark plate in the dark appearance, dark on
// light in the light one, 4.5:1 at least).
TEST_F(SceneLibraryPanelTest, WithoutAPortalImportOpensTheWindowsOwnDialogOnSceneFiles)
{
    ChooserOnPrivateBus chooser;
    ASSERT_TRUE(chooser.bus.ok());
    for (bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        QQuickItem* panel = show("SceneLibraryPanel", dark);
        ASSERT_TRUE(panel);
        QObject* importDialog = panel->property("importDialog").value<QObject*>();
        ASSERT_TRUE(importDialog);
        click(find("importScenesButton"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return importDialog->property("visible").toBool(); }));
        EXPECT_EQ(importDialog->property("nameFilters").toStringList().value(0), "Scene files (*.hyx)");
        QObject* current = importDialog->property("selectedNameFilter").value<QObject*>();
        ASSERT_TRUE(current);
        EXPECT_EQ(current->property("index").toInt(), 0);
        EXPECT_EQ(current->property("globs").toStringList(), QStringList({"*.hyx"}));
        QObject* drawn = nullptr;
        for (QObject* child : harness.window()->findChildren<QObject*>())
            if (child->inherits("QQuickFileDialogImpl"))
                drawn = child;
        ASSERT_TRUE(drawn);
        QObject* palette = drawn->property("palette").value<QObject*>();
        ASSERT_TRUE(palette);
        EXPECT_EQ(palette->property("window").value<QColor>().lightnessF() < 0.3, dark);
        EXPECT_EQ(palette->property("text").value<QColor>().lightnessF() > 0.7, dark);
        const auto inherits = [](const char* type) { return [type](QQuickItem* item) { return item->inherits(type); }; };
        QQuickItem* const rows = drawn->property("contentItem").value<QQuickItem*>();
        ASSERT_TRUE(rows && rows->parentItem());
        QQuickItem* const drawnItem = rows->parentItem();
        QQuickItem* const pathBar = itemUnder(drawnItem, inherits("QQuickFolderBreadcrumbBar"));
        ASSERT_TRUE(pathBar);
        struct Text {
            const char* part;
            QQuickItem* item;
        };
        // The texts to read, found again on each look: the rows come from a
        // folder listing made on a thread of its own.
        const auto textsNow = [&] {
            QQuickItem* const selected = selectedRow(drawn);
            // The crumb of the folder shown: the path bar's rightmost.
            QQuickItem* crumb = nullptr;
            itemUnder(pathBar, [&](QQuickItem* item) {
                if (item->inherits("QQuickAbstractButton") && !item->property("text").toString().isEmpty()
                    && (!crumb || item->mapToScene({}).x() > crumb->mapToScene({}).x()))
                    crumb = item;
                return false;
            });
            QQuickItem* const filterBox = itemUnder(drawnItem, inherits("QQuickComboBox"));
            QQuickItem* const otherRow = itemUnder(drawnItem, [&](QQuickItem* item) {
                return item->inherits("QQuickFileDialogDelegate") && item != selected;
            });
            QQuickItem* const importButton = itemUnder(drawnItem, [](QQuickItem* item) {
                return item->inherits("QQuickAbstractButton") && item->property("text").toString() == "Import";
            });
            return std::vector<Text>{
                {"title", itemUnder(drawnItem, [](QQuickItem* item) {
                     return item->objectName() == "dialogTitleBarLabel";
                 })},
                {"path bar", crumb ? crumb->property("contentItem").value<QQuickItem*>() : nullptr},
                {"path bar's up arrow", pathBar->property("upButton").value<QQuickItem*>()},
                {"filter box", filterBox ? filterBox->property("contentItem").value<QQuickItem*>() : nullptr},
                {"row", otherRow ? otherRow->property("contentItem").value<QQuickItem*>() : nullptr},
                {"button", importButton ? importButton->property("contentItem").value<QQuickItem*>() : nullptr}};
        };
        // Judged once every text has been drawn: on a busy machine the
        // picture has come to rest before the listing's rows had their text.
        QImage picture;
        std::vector<Text> texts;
        QTest::qWaitFor(
            [&] {
                texts = textsNow();
                if (!harness.waitForStillPicture())
                    return false;
                picture = harness.window()->grabWindow();
                return std::all_of(texts.cbegin(), texts.cend(), [&](const Text& text) {
                    if (!text.item)
                        return false;
                    const DrawnText seen = drawnText(picture, text.item);
                    return seen.ink != seen.plate;
                });
            },
            60000);
        ASSERT_FALSE(picture.isNull());
        // The selected row's text stands clear of the row as drawn (the
        // light appearance had white on a pale blue tint).
        QQuickItem* selected = selectedRow(drawn);
        ASSERT_TRUE(selected);
        const QPointF rowEnd = selected->mapToScene(QPointF(selected->width() - 4, selected->height() / 2));
        const qreal scale = picture.devicePixelRatio();
        const QColor row = picture.pixelColor(QPoint(int(rowEnd.x() * scale), int(rowEnd.y() * scale)));
        const QColor selectedText = palette->property("highlightedText").value<QColor>();
        EXPECT_GT(std::abs(selectedText.lightnessF() - row.lightnessF()), 0.45)
            << selectedText.name().toStdString() << " on " << row.name().toStdString();

        for (const auto& text : texts) {
            SCOPED_TRACE(text.part);
            ASSERT_TRUE(text.item);
            const DrawnText seen = drawnText(picture, text.item);
            EXPECT_GE(ui::SwatchEdge::contrastRatio(seen.ink, seen.plate), 4.5)
                << seen.ink.name().toStdString() << " on " << seen.plate.name().toStdString();
            EXPECT_EQ(seen.ink.lightnessF() > seen.plate.lightnessF(), dark)
                << seen.ink.name().toStdString() << " on " << seen.plate.name().toStdString();
        }
        testing::saveScreenshot(picture, QStringLiteral("file-dialog"), dark);
        QTest::keyClick(harness.window(), Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !importDialog->property("visible").toBool(); }));
    }
}

// A screen reader meets each row of Qt Quick's own dialog by its file's
// name and the path bar's up arrow by a name of its own (Qt 6.4 gives the
// row none: the name is drawn by a label inside it), the rows of a folder
// opened later and of the dialog opened again too.
TEST_F(SceneLibraryPanelTest, WithoutAPortalTheWindowsOwnDialogNamesItsRowsAndItsUpArrow)
{
    const ReaderPresent reader;
    ChooserOnPrivateBus chooser;
    ASSERT_TRUE(chooser.bus.ok());
    const QString inner = home.path() + "/Dawn scenes";
    ASSERT_TRUE(QDir(home.path()).mkpath("Dawn scenes/Older"));
    for (const QString& file : {home.path() + "/Ridge.hyx", inner + "/Harbour.hyx", inner + "/Dusk #1.hyx"}) {
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    }
    QQuickItem* panel = show("SceneLibraryPanel", false);
    ASSERT_TRUE(panel);
    QObject* importDialog = panel->property("importDialog").value<QObject*>();
    ASSERT_TRUE(importDialog);
    const auto heard = [](QObject* item) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(item);
        return accessible ? accessible->text(QAccessible::Name) : QString("(not accessible)");
    };
    // The rows shown: each file's name, and the name a reader hears.
    const auto rowsOf = [&](QObject* drawn) {
        QMap<QString, QString> rows;
        auto* list = drawn->property("contentItem").value<QQuickItem*>();
        auto* content = list ? list->property("contentItem").value<QQuickItem*>() : nullptr;
        for (QQuickItem* row : content ? content->childItems() : QList<QQuickItem*>())
            if (row->inherits("QQuickFileDialogDelegate") && row->isVisible())
                rows.insert(row->property("fileName").toString(), heard(row));
        return rows;
    };
    const auto named = [](const QMap<QString, QString>& rows) {
        QStringList unnamed;
        for (auto it = rows.cbegin(); it != rows.cend(); ++it)
            if (it.value() != it.key())
                unnamed << it.key() + " heard as \"" + it.value() + "\"";
        return unnamed.join(", ").toStdString();
    };
    for (int opening : {1, 2}) {
        SCOPED_TRACE(opening);
        click(find("importScenesButton"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return importDialog->property("visible").toBool(); }));
        QObject* drawn = nullptr;
        for (QObject* child : harness.window()->findChildren<QObject*>())
            if (child->inherits("QQuickFileDialogImpl") && child->property("visible").toBool())
                drawn = child;
        ASSERT_TRUE(drawn);
        QQuickItem* pathBar = itemUnder(drawn->property("header").value<QQuickItem*>(), [](QQuickItem* item) {
            return item->inherits("QQuickFolderBreadcrumbBar");
        });
        ASSERT_TRUE(pathBar);
        EXPECT_EQ(heard(pathBar->property("upButton").value<QObject*>()), "Up One Folder");
        EXPECT_EQ(heard(pathBar), "Location");
        // The footer's fields by the words their labels show.
        QQuickItem* footer = drawn->property("footer").value<QQuickItem*>();
        for (const auto& [kind, name] : {std::pair{"QQuickComboBox", "Filter"},
                                         std::pair{"QQuickDialogButtonBox", "Dialog buttons"}}) {
            QQuickItem* field = itemUnder(footer, [&](QQuickItem* item) { return item->inherits(kind); });
            ASSERT_TRUE(field) << kind;
            EXPECT_EQ(heard(field), name) << kind;
        }
        const struct {
            QString folder;
            QStringList files;
        } folders[] = {{home.path(), {"Dawn scenes", "Ridge.hyx"}},
                       {inner, {"Dusk #1.hyx", "Harbour.hyx", "Older"}}};
        for (const auto& folder : folders) {
            SCOPED_TRACE(folder.folder.toStdString());
            drawn->setProperty("currentFolder", QUrl::fromLocalFile(folder.folder));
            // Named as they come, a moment after.
            QMap<QString, QString> rows;
            EXPECT_TRUE(QTest::qWaitFor([&] {
                rows = rowsOf(drawn);
                for (const QString& file : folder.files)
                    if (!rows.contains(file))
                        return false;
                return named(rows).empty();
            })) << named(rows) << " of " << QStringList(rows.keys()).join(", ").toStdString();
        }
        QTest::keyClick(harness.window(), Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !importDialog->property("visible").toBool(); }));
    }
}

// Entering a folder in Qt Quick's own dialog keeps the name offered (Qt
// 6.4 shows the name of the entry it selects there in its place), and the
// scene is saved under it in that folder.
TEST_F(SceneLibraryPanelTest, ExportWithoutAPortalKeepsTheOfferedNameInAFolderEntered)
{
    ChooserOnPrivateBus chooser;
    ASSERT_TRUE(chooser.bus.ok());
    settings->setTheme(Theme::contour);
    add("Wet Night", Theme::contour);
    const QString inner = home.path() + "/Exports";
    ASSERT_TRUE(QDir(home.path()).mkpath("Exports/Older"));
    {
        QFile other(inner + "/Another.hyx");
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    }
    QQuickItem* panel = show("SceneLibraryPanel", false);
    ASSERT_TRUE(panel);
    QObject* exportDialog = panel->property("exportDialog").value<QObject*>();
    ASSERT_TRUE(exportDialog);
    QQuickItem* const content = harness.window()->contentItem();
    QQuickItem* field = exportFromTheOnlyCard(exportDialog);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->property("text").toString(), "Wet Night.hyx");
    QObject* drawn = nullptr;
    for (QObject* child : harness.window()->findChildren<QObject*>())
        if (child->inherits("QQuickFileDialogImpl") && child->property("visible").toBool())
            drawn = child;
    ASSERT_TRUE(drawn);
    drawn->setProperty("currentFolder", QUrl::fromLocalFile(inner));
    // Qt shows its own selection's name as it enters the folder, a moment
    // after.
    QTest::qWait(300);
    EXPECT_TRUE(QTest::qWaitFor([&] { return field->property("text").toString() == "Wet Night.hyx"; }))
        << "the field shows " << field->property("text").toString().toStdString();
    click(dialogButton(content, "Save"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(inner + "/Wet Night.hyx"); }))
        << "the folder holds " << QDir(inner).entryList(QDir::Files).join(", ").toStdString() << "; the home "
        << QDir(home.path()).entryList(QDir::Files).join(", ").toStdString();
    if (exportDialog->property("visible").toBool()) {
        QTest::keyClick(harness.window(), Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !exportDialog->property("visible").toBool(); }));
    }
}

// Saving in Qt Quick's own dialog, the name typed in its name field is the
// file written, whether Return or Enter ends the typing or the Save button
// is clicked.
TEST_F(SceneLibraryPanelTest, ExportWithoutAPortalSavesUnderTheTypedName)
{
    ChooserOnPrivateBus chooser;
    ASSERT_TRUE(chooser.bus.ok());
    settings->setTheme(Theme::contour);
    add("Ridge", Theme::contour);
    QQuickItem* panel = show("SceneLibraryPanel", false);
    ASSERT_TRUE(panel);
    QObject* exportDialog = panel->property("exportDialog").value<QObject*>();
    ASSERT_TRUE(exportDialog);
    QQuickItem* const content = harness.window()->contentItem();
    // Each name holds a character an address would cut it at.
    const struct {
        const char* name;
        Qt::Key key; // none: the Save button
    } cases[] = {{"Dusk #1 Return", Qt::Key_Return}, {"Dusk? Enter", Qt::Key_Enter}, {"Dusk 50% Save", Qt::Key_unknown}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray name = c.name;
        QQuickItem* field = exportFromTheOnlyCard(exportDialog);
        ASSERT_TRUE(field);
        EXPECT_EQ(field->property("text").toString(), "Ridge.hyx") << "the name offered, not the last one typed";
        if (QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(field))
            EXPECT_EQ(heard->text(QAccessible::Name), "File name") << "a reader hears what the field is for";
        click(field);
        ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasActiveFocus(); }));
        QTest::keyClick(harness.window(), Qt::Key_A, Qt::ControlModifier);
        type(name.constData());
        EXPECT_EQ(field->property("text").toByteArray(), name);
        if (c.key != Qt::Key_unknown)
            QTest::keyClick(harness.window(), c.key);
        else
            click(dialogButton(content, "Save"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !exportDialog->property("visible").toBool(); }));
        EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(home.path() + "/" + name + ".hyx"); }))
            << "the home folder holds " << QDir(home.path()).entryList(QDir::Files).join(", ").toStdString();
        if (exportDialog->property("visible").toBool()) {
            QTest::keyClick(harness.window(), Qt::Key_Escape);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !exportDialog->property("visible").toBool(); }));
        }
    }
}

} // namespace
} // namespace halcyonite
