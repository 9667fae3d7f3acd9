// The save row's rules over real stores on a temporary home: the name
// rules, the save's outcome in the shared status line, and a save whose
// preview capture is held on its worker thread.

#include "MainWindowFixture.h"

#include "ui/main/SceneSaveModel.h"
#include "ui/main/WindowModels.h"

#include <QDir>
#include <QThreadPool>
#include <QTest>

#include <algorithm>
#include <semaphore>

namespace halcyonite {
namespace {

using ui::SceneSaveModel;

// Drives the save row's model over the fixture's real library, which starts each test with one
// stored scene, "Sunset" under weather. A test picks a theme, types a draft and saves, then checks
// the model's own message, the status line shared through the window state, and the library's
// contents. Tests that only need the outcome wait for the save to end; the held fixture further
// down blocks the preview capture between two semaphores, so a test can act in the middle of a
// save. The model belongs to one window state, so it is fetched again after the state is rebuilt.
class SceneSaveModelTest : public test::MainWindowFixture {
protected:
    void SetUp() override
    {
        test::MainWindowFixture::SetUp();
        ASSERT_TRUE(library->saveScene("Sunset", Theme::weather, settings->captureScenePayload(Theme::weather)));
        model = ui::WindowModels::sceneSave(state.get());
    }

    // Saves and waits for the outcome.
    void saveAndWait()
    {
        model->save();
        // A refused name starts no save, so there may be nothing to wait for. The wait keeps the
        // event loop running, which lets the outcome reach this thread.
        if (state->scenes().isSavingScene()) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !state->scenes().isSavingScene(); }, 5000));
        }
    }

    // Sorted, so the expected lists don't depend on the library's order. A theme without scenes
    // gives an empty list.
    std::vector<std::string> namesOf(Theme theme) const
    {
        std::vector<std::string> names;
        for (const SceneRecord& record : library->scenesForTheme(theme))
            names.push_back(record.name);
        std::sort(names.begin(), names.end());
        return names;
    }

    SceneSaveModel* model = nullptr;
};

TEST_F(SceneSaveModelTest, OneModelPerWindow)
{
    EXPECT_EQ(ui::WindowModels::sceneSave(state.get()), model);
    EXPECT_EQ(ui::WindowModels::sceneSave(nullptr), nullptr);
}

TEST_F(SceneSaveModelTest, NameRules)
{
    const QString blank = "Enter a name to save the scene.";
    struct Case {
        QString draft;
        Theme theme;
        QString message; // empty: saved
        bool red;
        std::vector<std::string> weatherNames, tideNames;
    };
    // Names are trimmed and compared without case, within one theme: " sunset " becomes "sunset"
    // and is refused beside "Sunset" under weather, yet is saved under tide, where nothing has
    // that name. Only a taken name is red; a blank one gets a plain message.
    const std::vector<Case> cases{
        {"", Theme::weather, blank, false, {"Sunset"}, {}},
        {"   ", Theme::weather, blank, false, {"Sunset"}, {}},
        {" sunset ", Theme::weather, "A scene named \"sunset\" already exists.", true, {"Sunset"}, {}},
        {" sunset ", Theme::tide, "", false, {"Sunset"}, {"sunset"}},
        {"Dusk ", Theme::weather, "", false, {"Dusk", "Sunset"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draft.toStdString() + " / " + std::string(rawValue(c.theme)));
        open();
        // open() has replaced the window state, so the pointer from the previous case must not be
        // used again.
        model = ui::WindowModels::sceneSave(state.get());
        settings->setTheme(c.theme);
        model->setDraft(c.draft);
        saveAndWait();
        EXPECT_EQ(model->validationMessage(), c.message);
        EXPECT_EQ(model->isNameTaken(), c.red);
        EXPECT_EQ(namesOf(Theme::weather), c.weatherNames);
        EXPECT_EQ(namesOf(Theme::tide), c.tideNames);
        // The library persists: clear it for the next case.
        for (const SceneRecord& record : std::vector(library->scenes())) {
            // The loop walks a copy because deleteScene changes the library's own list. "Sunset"
            // stays as the name that later cases collide with.
            if (record.name != "Sunset") {
                ASSERT_TRUE(library->deleteScene(record));
            }
        }
    }
}

TEST_F(SceneSaveModelTest, AKeystrokeClearsTheLine)
{
    settings->setTheme(Theme::weather);
    model->setDraft("sunset");
    // A taken name is refused inside the call, so the message can be checked without waiting.
    model->save();
    ASSERT_FALSE(model->validationMessage().isEmpty());
    model->setDraft("sunsets");
    EXPECT_TRUE(model->validationMessage().isEmpty());
    EXPECT_FALSE(model->isNameTaken());
}

TEST_F(SceneSaveModelTest, ButtonTitlePlaceholderAndReadiness)
{
    settings->setTheme(Theme::helix);
    EXPECT_EQ(model->placeholder(), "DNA Scene");
    EXPECT_EQ(model->buttonTitle(), "Save This Scene");
    EXPECT_FALSE(model->isReady());
    model->setDraft("Spiral");
    EXPECT_TRUE(model->isReady());
    settings->setTheme(Theme::weather);
    // Differs from the stored "Sunset" only in case, and collides only because the theme is
    // weather again.
    model->setDraft("SUNSET");
    EXPECT_FALSE(model->isReady()) << "a taken name is not ready";
}

TEST_F(SceneSaveModelTest, ASuccessfulSaveAppendsOnceAndEmptiesTheField)
{
    settings->setTheme(Theme::weather);
    model->setDraft("Dawn");
    saveAndWait();
    EXPECT_EQ(library->scenes().back().name, "Dawn");
    EXPECT_EQ(library->sceneCount(), 2);
    EXPECT_EQ(model->draft(), "");
    EXPECT_EQ(state->scenes().sceneLibraryMessage(), "Scene saved.");

    model->save();
    EXPECT_EQ(library->sceneCount(), 2) << "the emptied field saves nothing";
    EXPECT_EQ(model->validationMessage(), "Enter a name to save the scene.");
}

TEST_F(SceneSaveModelTest, AFailedSaveKeepsTheNameAndSaysWhy)
{
    // A folder where the library file goes: the store's write fails.
    const QString file = QString::fromStdString((library->libraryDirectoryURL() / "scenes.binplist").string());
    // The file exists because SetUp saved a scene; it has to go first, as a folder cannot be
    // created over it.
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkpath(file));
    model->setDraft("Dawn");
    saveAndWait();
    EXPECT_TRUE(state->scenes().sceneLibraryMessage().startsWith("Failed to save scene: "))
        << state->scenes().sceneLibraryMessage().toStdString();
    // Longer than the prefix alone, so a reason follows it.
    EXPECT_GT(state->scenes().sceneLibraryMessage().size(), QString("Failed to save scene: ").size());
    EXPECT_EQ(model->draft(), "Dawn");
    // The failed scene is not left behind in the list in memory either.
    EXPECT_EQ(library->sceneCount(), 1);
}

// A capture held on its worker thread until the test lets it go.
class HeldCaptureTest : public SceneSaveModelTest {
protected:
    void SetUp() override
    {
        SceneSaveModelTest::SetUp();
        // Runs on the worker thread: it signals that the capture has begun, then blocks until the
        // test releases it. It returns no image, and the scene is still saved without one.
        library->setPreviewCapture([this]() -> std::optional<QImage> {
            started.release();
            release.acquire();
            return std::nullopt;
        });
    }
    void TearDown() override
    {
        // Permits come before the wait: if a test stops early, its worker is still blocked and
        // waitForDone would never return. The worker uses this fixture's semaphores, so it must
        // finish before they are destroyed.
        release.release(8);
        QThreadPool::globalInstance()->waitForDone();
    }

    std::counting_semaphore<8> started{0};
    std::counting_semaphore<8> release{0};
};

TEST_F(HeldCaptureTest, TheSceneIsWhatWasShownAtTheClick)
{
    settings->setTheme(Theme::tide);
    model->setDraft("Low Tide");
    model->save();
    // Once this permit arrives the capture is running, so everything up to the release happens
    // during the save.
    ASSERT_TRUE(started.try_acquire_for(std::chrono::seconds(5)));
    EXPECT_TRUE(model->isSaving());
    EXPECT_EQ(model->buttonTitle(), "Saving...");

    // The theme changes after the click, yet the scene must be stored under tide.
    settings->setTheme(Theme::contour);
    model->save(); // a second click while saving
    release.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !state->scenes().isSavingScene(); }, 5000));
    EXPECT_EQ(namesOf(Theme::tide), std::vector<std::string>{"Low Tide"});
    EXPECT_EQ(library->sceneCount(), 2) << "the second click added nothing";
    // The first capture's permit was taken above; another one here would mean a second capture had
    // started.
    EXPECT_FALSE(started.try_acquire()) << "one capture only";
}

TEST_F(HeldCaptureTest, ANameTypedDuringTheCaptureStays)
{
    model->setDraft("First");
    model->save();
    ASSERT_TRUE(started.try_acquire_for(std::chrono::seconds(5)));
    model->setDraft("Second");
    release.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !state->scenes().isSavingScene(); }, 5000));
    EXPECT_EQ(state->scenes().sceneLibraryMessage(), "Scene saved.");
    // A successful save empties the field only while it still holds the saved name; "Second" was
    // typed later and survives.
    EXPECT_EQ(model->draft(), "Second");
}

TEST_F(HeldCaptureTest, TheWindowGoingMidCaptureNeitherCrashesNorHangs)
{
    model->setDraft("Gone");
    model->save();
    ASSERT_TRUE(started.try_acquire_for(std::chrono::seconds(5)));
    // The state goes before the library it refers to, and both are gone while the worker is still
    // blocked.
    state.reset();
    library.reset();
    release.release();
    QThreadPool::globalInstance()->waitForDone();
    // Delivers whatever the finished worker queued for this thread, so a late answer arrives here,
    // before the library is opened again.
    QCoreApplication::processEvents();

    // The capture's late answer found no store to save into: the library on
    // disk holds what it held before the click, and opens.
    open();
    EXPECT_EQ(library->sceneCount(), 1);
    EXPECT_EQ(library->scenes().front().name, "Sunset");
}

} // namespace
} // namespace halcyonite
