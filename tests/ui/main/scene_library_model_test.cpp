// The Saved Scenes page's rules over real stores on a temporary home: what
// the two strips hold, the texts around them, apply over two turns, and the
// export and import names.

#include "support/ModelContract.h"
#include "MainWindowFixture.h"

#include "scenes/SceneRecordCoding.h"
#include "ui/controls/DialogFolders.h"
#include "ui/main/SceneFileNames.h"
#include "ui/main/SceneLibraryModel.h"
#include "ui/main/SceneListModel.h"
#include "ui/main/WindowModels.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <limits>

namespace halcyonite {
namespace {

using ui::SceneLibraryModel;
using ui::SceneListModel;

// Gives each test the scene library model of the fixture's window state. Both strips go through
// the list model contract check while they are still as the fixture left them, before a test adds
// scenes.
class SceneLibraryModelTest : public test::MainWindowFixture {
protected:
    void SetUp() override
    {
        test::MainWindowFixture::SetUp();
        model = ui::WindowModels::sceneLibrary(state.get());
        test::checkModelContract(model->currentScenes());
        test::checkModelContract(model->otherScenes());
    }

    // Saves a scene from the current settings and returns its id without braces, the form the
    // tests pass to apply() and compare with SceneIdRole and appliedSceneID().
    QString add(const std::string& name, Theme theme)
    {
        const auto id = library->saveScene(name, theme, settings->captureScenePayload(theme));
        EXPECT_TRUE(id.ok());
        return id.value().toString(QUuid::WithoutBraces);
    }

    // The names come in row order, so comparing the whole list checks the order as well as the
    // content.
    static QStringList names(const SceneListModel* list)
    {
        QStringList out;
        for (int row = 0; row < list->rowCount(); ++row)
            out << list->data(list->index(row), SceneListModel::NameRole).toString();
        return out;
    }
    // A scene that is not in this list gives an invalid QVariant, which reads as false. A role
    // that reads true therefore also proves which strip holds the scene.
    static QVariant roleOf(const SceneListModel* list, const QString& id, int role)
    {
        for (int row = 0; row < list->rowCount(); ++row)
            if (list->data(list->index(row), SceneListModel::SceneIdRole).toString() == id)
                return list->data(list->index(row), role);
        return {};
    }

    // Set in SetUp() from the window state; the tests never delete it.
    SceneLibraryModel* model = nullptr;
};

TEST_F(SceneLibraryModelTest, PanelStates)
{
    settings->setTheme(Theme::tide);
    struct Expect {
        QString count;
        bool current, other, divider;
    };
    // The count covers both strips together, while the divider shows only when each of them has a
    // scene.
    auto check = [&](const Expect& e) {
        EXPECT_EQ(model->countText(), e.count);
        EXPECT_EQ(model->hasCurrentScenes(), e.current);
        EXPECT_EQ(model->hasOtherScenes(), e.other);
        EXPECT_EQ(model->showsDivider(), e.divider);
    };
    {
        SCOPED_TRACE("empty");
        check({"0 scenes", false, false, false});
        EXPECT_EQ(model->emptyText(), "No saved scenes for Tide yet.");
    }
    // The current theme is tide, so a net scene goes to the other strip, and the count reads "1
    // scene" in the singular.
    add("Reef", Theme::net);
    {
        SCOPED_TRACE("only other themes");
        check({"1 scene", false, true, false});
    }
    add("Ebb", Theme::tide);
    {
        SCOPED_TRACE("both");
        check({"2 scenes", true, true, true});
        EXPECT_EQ(model->currentTitle(), "Tide Scenes");
    }
}

TEST_F(SceneLibraryModelTest, EveryRecordOnceAndAThemeSwitchMovesThemWithoutAWrite)
{
    add("Reef", Theme::net);
    add("Ebb", Theme::tide);
    add("Grid", Theme::net);
    add("Flood", Theme::tide);
    add("Hills", Theme::contour);
    settings->setTheme(Theme::tide);
    // For the current strip only size and membership are checked; the exact order is asserted for
    // the other strip, where Reef, Grid and Hills stand as they were added with the two tide
    // scenes left out.
    EXPECT_EQ(names(model->currentScenes()).size(), 2);
    EXPECT_EQ(names(model->otherScenes()), (QStringList{"Reef", "Grid", "Hills"})) << "library order";

    const auto written =
        QFileInfo(QString::fromStdString((library->libraryDirectoryURL() / "scenes.binplist").string())).lastModified();
    // Started after the five saves, so any signal it counts comes from the theme switch. The
    // file's modification time, taken just above, checks the same on disk.
    QSignalSpy writes(library.get(), &SceneLibraryStore::scenesChanged);
    settings->setTheme(Theme::net);
    EXPECT_EQ(names(model->currentScenes()).size(), 2);
    EXPECT_TRUE(names(model->currentScenes()).contains("Grid"));
    // Reef and Grid have moved to the current strip, and Ebb and Flood take their library places
    // ahead of Hills.
    EXPECT_EQ(names(model->otherScenes()), (QStringList{"Ebb", "Flood", "Hills"}));
    EXPECT_EQ(writes.count(), 0);
    EXPECT_EQ(
        QFileInfo(QString::fromStdString((library->libraryDirectoryURL() / "scenes.binplist").string())).lastModified(),
        written);
}

TEST_F(SceneLibraryModelTest, ApplyPublishesApplyingFirstAndRunsOneAtATime)
{
    const QString dunes = add("Dunes", Theme::contour);
    const QString reef = add("Reef", Theme::net);
    settings->setTheme(Theme::tide);

    QStringList seen;
    // Each entry joins the message to the theme at that moment, which shows the order of events:
    // "Applying Dunes...|tide" comes before the theme changes, and the cleared message "|contour"
    // after it.
    QObject::connect(&state->scenes(), &ui::SceneLibraryState::sceneLibraryMessageChanged, [&] {
        seen << state->scenes().sceneLibraryMessage() + "|" + QString(rawValue(settings->theme()).data());
    });
    model->apply(dunes);
    // This second request is dropped, not queued: no "Applying Reef..." ever appears in the
    // recorded messages.
    model->apply(reef); // while the first is applying
    EXPECT_TRUE(model->isAnyApplying());
    EXPECT_TRUE(roleOf(model->otherScenes(), dunes, SceneListModel::IsApplyingRole).toBool());
    EXPECT_EQ(settings->theme(), Theme::tide) << "nothing changes on the first turn";

    // The rest of the apply runs from the event loop, so the test has to let it turn before
    // looking at the theme.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->isAnyApplying(); }, 2000));
    EXPECT_EQ(seen, (QStringList{"Applying Dunes...|tide", "|contour"}));
    EXPECT_EQ(settings->theme(), Theme::contour);
    EXPECT_EQ(state->scenes().appliedSceneID(), dunes);
    EXPECT_TRUE(roleOf(model->currentScenes(), dunes, SceneListModel::IsAppliedRole).toBool())
        << "now among the current theme's scenes, marked applied";

    // With the confirmation off, remove() deletes at once instead of waiting for an answer.
    state->scenes().setSceneDeleteConfirmationEnabled(false);
    model->remove(reef);
    EXPECT_EQ(state->scenes().appliedSceneID(), dunes) << "deleting another scene keeps the mark";
    model->remove(dunes);
    // Once the applied scene itself is gone, its mark is cleared, so no id of a deleted scene
    // stays behind.
    EXPECT_EQ(state->scenes().appliedSceneID(), "");
}

TEST_F(SceneLibraryModelTest, ApplyFollowsTheStoredHelixSelection)
{
    settings->setTheme(Theme::helix);
    ScenePayload payload = settings->captureScenePayload(Theme::helix);
    const auto id = library->saveScene("Spiral", Theme::helix, payload);
    ASSERT_TRUE(id.ok());
    // The window's own selection is moved to 7 by hand; after the apply it must again equal the
    // index the settings hold.
    state->panelEditing().setSelectedHelixInstanceIndex(7);
    model->apply(id.value().toString(QUuid::WithoutBraces));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->isAnyApplying(); }, 2000));
    EXPECT_EQ(state->panelEditing().selectedHelixInstanceIndex(), int(settings->helix().selectedInstanceIndex));
}

TEST_F(SceneLibraryModelTest, AScenePayloadNamingNoThemeIsRefused)
{
    ScenePayload payload = settings->captureScenePayload(Theme::contour);
    // The scene is saved under contour, but its payload names a theme that does not exist. Saving
    // accepts this; applying goes by the payload's name and refuses, leaving the theme, the
    // applied mark and the applying state as they were.
    payload.themeRawValue = "aurora";
    const auto id = library->saveScene("Odd", Theme::contour, payload);
    ASSERT_TRUE(id.ok());
    settings->setTheme(Theme::net);
    model->apply(id.value().toString(QUuid::WithoutBraces));
    QCoreApplication::processEvents();
    EXPECT_EQ(state->scenes().sceneLibraryMessage(), "Failed to apply scene: unknown theme \"aurora\".");
    EXPECT_EQ(state->scenes().appliedSceneID(), "");
    EXPECT_FALSE(model->isAnyApplying());
    EXPECT_EQ(settings->theme(), Theme::net);
}

TEST(SceneFileNames, ExportPaths)
{
    // Scene extensions at the end are removed whatever their case and one ".hyx" is added:
    // "Dawn.HYX.hyx" becomes "Dawn.hyx". Any other extension counts as part of the name, so
    // "a.txt" becomes "a.txt.hyx".
    const std::vector<std::pair<QString, QString>> cases{
        {"/tmp/Dawn.HYX.hyx", "/tmp/Dawn.hyx"},
        {"/tmp/a.txt", "/tmp/a.txt.hyx"},
        {"/tmp/Dawn", "/tmp/Dawn.hyx"},
        {"/tmp/Dawn.hyx", "/tmp/Dawn.hyx"},
    };
    for (const auto& [chosen, written] : cases)
        EXPECT_EQ(ui::SceneFileNames::exportPath(chosen), written) << chosen.toStdString();
}

TEST_F(SceneLibraryModelTest, ExportWritesOneLowerCaseExtension)
{
    const QString id = add("Dawn", Theme::contour);
    const QString chosen = home.path() + "/Dawn.HYX.hyx";
    model->exportScene(id, QUrl::fromLocalFile(chosen));
    EXPECT_EQ(state->scenes().sceneLibraryMessage(), "Exported Dawn as .hyx");
    EXPECT_TRUE(QFileInfo::exists(home.path() + "/Dawn.hyx"));
    // The file goes to the corrected path only; nothing is written under the name as chosen.
    EXPECT_FALSE(QFileInfo::exists(chosen));
    EXPECT_EQ(model->exportFileName(id), "Dawn.hyx");
    // A slash would split the name into a folder and a file, so it becomes a dash; the space and
    // the "#" stay.
    EXPECT_EQ(model->exportFileName(add("Day/Night #2", Theme::contour)), "Day-Night #2.hyx");

    // The export does not create a missing folder; it reports the failure in the message.
    model->exportScene(id, QUrl::fromLocalFile(home.path() + "/missing/Dawn.hyx"));
    EXPECT_TRUE(state->scenes().sceneLibraryMessage().startsWith("Export failed: "));
}

// The name the export dialog proposes stays a file name in the dialog's
// folder, however it is spelled; an unknown scene proposes nothing.
TEST_F(SceneLibraryModelTest, ExportProposesTheNameAsAFileName)
{
    const QString tide = add("Tide #2 / high?", Theme::tide);
    EXPECT_EQ(model->exportFileName(tide), "Tide #2 - high?.hyx");
    // In a URL "#" starts a fragment and "?" a query, so the full name comes back from
    // toLocalFile() only if fileIn() keeps both as part of the path.
    EXPECT_EQ(ui::DialogFolders::fileIn(QUrl::fromLocalFile(home.path()), model->exportFileName(tide)).toLocalFile(),
              home.path() + "/Tide #2 - high?.hyx");
    EXPECT_TRUE(model->exportFileName("no such scene").isEmpty());
}

TEST_F(SceneLibraryModelTest, ImportKeepsOnlySceneFiles)
{
    const QString id = add("Dawn", Theme::contour);
    model->exportScene(id, QUrl::fromLocalFile(home.path() + "/one.hyx"));
    model->exportScene(id, QUrl::fromLocalFile(home.path() + "/two.hyx"));
    QFile other(home.path() + "/notes.txt");
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("not a scene");
    other.close();

    // The spy starts after the set-up, so a count of zero means the refused selection wrote
    // nothing to the library.
    QSignalSpy writes(library.get(), &SceneLibraryStore::scenesChanged);
    model->importScenes({QUrl::fromLocalFile(home.path() + "/notes.txt")});
    EXPECT_EQ(state->scenes().sceneLibraryMessage(), "No .hyx files selected.");
    EXPECT_EQ(writes.count(), 0);

    // The text file is passed over, but TWO.HYX is taken as a scene file despite its upper case.
    // Its failure also keeps out one.hyx, which is valid, so the count stays at 1.
    model->importScenes({QUrl::fromLocalFile(home.path() + "/one.hyx"), QUrl::fromLocalFile(home.path() + "/notes.txt"),
                         QUrl::fromLocalFile(home.path() + "/TWO.HYX")});
    // TWO.HYX does not exist: the store refuses the whole import.
    EXPECT_TRUE(state->scenes().sceneLibraryMessage().startsWith("Import failed: "));
    EXPECT_EQ(library->sceneCount(), 1);

    model->importScenes({QUrl::fromLocalFile(home.path() + "/one.hyx"), QUrl::fromLocalFile(home.path() + "/two.hyx")});
    EXPECT_EQ(state->scenes().sceneLibraryMessage(), "Imported 2 .hyx scene files.");
    // Both files hold the same exported scene, yet each adds a record of its own: 1 + 2 = 3.
    EXPECT_EQ(library->sceneCount(), 3);
}

// What an import left out is said in the import's message, after the count.
TEST_F(SceneLibraryModelTest, ImportSaysWhatItLeftOut)
{
    SceneExchangeFile file;
    file.scene.id = QUuid::createUuid();
    file.scene.name = "Odd";
    file.scene.payload = settings->captureScenePayload(Theme::contour);
    // Encoding lets this value through; it is the import that leaves it out and reports it as "1
    // setting", while the scene itself still comes in.
    file.scene.payload.numbers["masterIntensity"] = std::numeric_limits<float>::quiet_NaN();
    file.previewJPEGData = platform::PropertyList::Data{0xff, 0xd8, 0xff, 0xe0, 1, 2, 3, 0xff, 0xd9};
    auto bytes = encodeSceneExchangeFile(file);
    ASSERT_TRUE(bytes) << bytes.error();
    QFile out(home.path() + "/odd.hyx");
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<qint64>(bytes->size()));
    // Closed before the import so that the buffered bytes are in the file when it is read.
    out.close();

    model->importScenes({QUrl::fromLocalFile(home.path() + "/odd.hyx")});
    EXPECT_EQ(state->scenes().sceneLibraryMessage(),
              "Imported 1 .hyx scene file. \"odd.hyx\": 1 setting that is not a finite number and its preview (not "
              "a JPEG picture) were left out.");
}

// The message counts in words a person reads: one file, two files.
TEST_F(SceneLibraryModelTest, TheImportMessageSaysFileForOneAndFilesForMore)
{
    const QString id = add("Dawn", Theme::contour);
    QList<QUrl> files;
    for (const char* name : {"/one.hyx", "/two.hyx", "/three.hyx"}) {
        files << QUrl::fromLocalFile(home.path() + name);
        model->exportScene(id, files.back());
    }
    const struct {
        qsizetype files;
        const char* message;
    } cases[] = {
        {1, "Imported 1 .hyx scene file."}, {2, "Imported 2 .hyx scene files."}, {3, "Imported 3 .hyx scene files."}};
    for (const auto& c : cases) {
        // Each round takes the first one, two or three files, so one.hyx is imported three times
        // in all. A file that was imported before still counts in the message.
        model->importScenes(files.first(c.files));
        EXPECT_EQ(state->scenes().sceneLibraryMessage(), c.message);
    }
}

} // namespace
} // namespace halcyonite
