// The scene library's confirmation cards over a real library folder: delete
// and rename, the "don't ask again" switch and the library's own failures.

#include "MainWindowFixture.h"

#include <filesystem>

namespace halcyonite {
namespace {

class SceneLibraryStateTest : public test::MainWindowFixture {};

TEST_F(SceneLibraryStateTest, DeleteWithDontAskAgainDeletesAndNeverAsksAgain)
{
    const QString first = addScene("First");
    const QString second = addScene("Say \"hi\"");
    state->scenes().setAppliedSceneID(first);

    state->scenes().requestDeleteScene(second);
    EXPECT_EQ(state->scenes().deleteSceneQuestion(), "Are you sure you want to delete \"Say \"hi\"\"?");
    state->scenes().setSceneDeleteDontAskAgain(true);
    state->scenes().cancelDeleteScene(); // Cancel stores nothing; the next card opens with the switch off
    EXPECT_TRUE(state->scenes().sceneDeleteConfirmationEnabled());
    state->scenes().requestDeleteScene(first);
    EXPECT_FALSE(state->scenes().sceneDeleteDontAskAgain());
    state->scenes().setSceneDeleteDontAskAgain(true);
    state->scenes().confirmDeleteScene();
    EXPECT_FALSE(state->scenes().hasPendingDeleteScene());
    EXPECT_EQ(defaults->boolValue("scene_delete_confirmation_enabled"), false);
    EXPECT_EQ(library->sceneCount(), 1);
    EXPECT_TRUE(state->scenes().appliedSceneID().isEmpty()) << "the applied mark named the deleted scene";

    state->scenes().requestDeleteScene(second); // asks nothing now
    EXPECT_FALSE(state->scenes().hasPendingDeleteScene());
    EXPECT_EQ(library->sceneCount(), 0);
}

// A library that cannot write its file: the card closes (delete) or stays
// (rename) and the store's own words follow the window's prefix.
TEST_F(SceneLibraryStateTest, LibraryFailuresAreReportedInTheStoresWords)
{
    const QString id = addScene("Kept");
    // A folder where the library file goes: the atomic replace cannot land.
    const std::filesystem::path file = library->libraryDirectoryURL() / "scenes.binplist";
    std::filesystem::remove(file);
    std::filesystem::create_directories(file / "blocker");

    state->scenes().requestDeleteScene(id);
    state->scenes().setSceneDeleteDontAskAgain(true);
    state->scenes().confirmDeleteScene();
    EXPECT_FALSE(state->scenes().hasPendingDeleteScene()) << "the card closes whatever the result";
    EXPECT_TRUE(state->scenes().sceneLibraryMessage().startsWith("Failed to delete scene: "))
        << state->scenes().sceneLibraryMessage().toStdString();
    EXPECT_GT(state->scenes().sceneLibraryMessage().size(), QString("Failed to delete scene: ").size());
    EXPECT_EQ(defaults->boolValue("scene_delete_confirmation_enabled"), false) << "written even though it failed";

    state->scenes().requestRenameScene(id);
    state->scenes().setRenameSceneDraft("New");
    state->scenes().confirmRenameScene();
    EXPECT_TRUE(state->scenes().hasPendingRenameScene()) << "the card stays for a correction";
    EXPECT_TRUE(state->scenes().sceneLibraryMessage().startsWith("Rename failed: "))
        << state->scenes().sceneLibraryMessage().toStdString();
}

TEST_F(SceneLibraryStateTest, RenameTrimsAndABlankNameChangesNothing)
{
    const QString id = addScene("Old");
    state->scenes().requestRenameScene(id);
    EXPECT_EQ(state->scenes().renameSceneDraft(), "Old");
    for (const QString& blank : {QString(), QString("   \t")}) {
        state->scenes().setRenameSceneDraft(blank);
        state->scenes().confirmRenameScene();
        EXPECT_TRUE(state->scenes().hasPendingRenameScene()) << "the card stays open";
        EXPECT_TRUE(state->scenes().sceneLibraryMessage().isEmpty()) << "nothing was renamed, nothing is reported";
        EXPECT_EQ(library->scenes().front().name, "Old");
    }
    state->scenes().setRenameSceneDraft("  New name ");
    state->scenes().confirmRenameScene();
    EXPECT_FALSE(state->scenes().hasPendingRenameScene());
    EXPECT_EQ(state->scenes().sceneLibraryMessage(), "Scene renamed.");
    EXPECT_EQ(library->scenes().front().name, "New name");
}

} // namespace
} // namespace halcyonite
