// What the main window says about the settings file: a file that could not
// be read (set aside, or left where it is) and a save that failed, each said
// once; and what a lost file must not bring back (the guide).

#include "MainWindowFixture.h"

#include "support/AnotherUser.h"
#include "support/ProcessEventsUntil.h"
#include "ui/main/SettingsFileNotice.h"
#include "ui/main/WindowModels.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <filesystem>

namespace halcyonite {
namespace {

using ui::SettingsFileNotice;

class SettingsFileNoticeTest : public test::MainWindowFixture {
protected:
    // Quits first (the quit writes the settings), then damages the file.
    void writeSettingsFile(const QByteArray& bytes)
    {
        state.reset();
        settings.reset();
        defaults.reset();
        QFile file(settingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    SettingsFileNotice& notice() { return *ui::WindowModels::settingsFileNotice(state.get()); }
    // A window state over user defaults of its own (the store keeps the
    // fixture's).
    void openStateOn(const QString& file)
    {
        state.reset();
        ownDefaults = std::make_unique<platform::SettingsFile>(file.toStdString());
        state = std::make_unique<ui::MainWindowState>(
            ui::MainWindowState::Services{*settings, *library, *ownDefaults, {}, {}});
    }
    // The state (and its notice) go before the defaults they watch.
    void TearDown() override { state.reset(); }

    std::unique_ptr<platform::SettingsFile> ownDefaults;
};

TEST_F(SettingsFileNoticeTest, NothingIsSaidOfAGoodFileOrOfNone)
{
    EXPECT_FALSE(notice().shown());
    state->onboarding().setOnboardingCompleted(false);
    ASSERT_TRUE(defaults->synchronize());
    open();
    EXPECT_FALSE(notice().shown());
    EXPECT_FALSE(state->onboarding().onboardingCompleted());
}

// A corrupt file is set aside: the window says where the copy is, once; the
// guide is not started over because the file was lost, then or later.
TEST_F(SettingsFileNoticeTest, AFileSetAsideIsSaidOnceAndTheGuideStaysDone)
{
    writeSettingsFile("bplist00 not a property list at all");
    open();
    const std::filesystem::path copy = defaults->setAsidePath();
    ASSERT_FALSE(copy.empty());

    ASSERT_TRUE(notice().shown());
    EXPECT_EQ(notice().text(), SettingsFileNotice::setAsideText(QString::fromStdString(copy.string())));
    EXPECT_TRUE(notice().text().contains(QString::fromStdString(copy.string())));
    int changes = 0;
    QObject::connect(&notice(), &SettingsFileNotice::changed, [&changes] { ++changes; });

    state->handleWindowAppear();
    EXPECT_FALSE(state->onboarding().onboardingVisible()) << "the guide came back with the lost file";
    notice().dismiss();
    EXPECT_FALSE(notice().shown());
    // The window closed and opened again: the same state, nothing more said.
    state->handleWindowAppear();
    EXPECT_FALSE(notice().shown());
    EXPECT_EQ(changes, 1);

    // The next start reads the new file: no notice, and still no guide.
    ASSERT_TRUE(defaults->synchronize());
    open();
    EXPECT_FALSE(notice().shown());
    state->handleWindowAppear();
    EXPECT_FALSE(state->onboarding().onboardingVisible());
}

// A save that fails (the config folder replaced by a file) is said once,
// however many saves fail after it.
TEST_F(SettingsFileNoticeTest, ASaveThatFailsIsSaidOnce)
{
    const QString folder = home.path() + "/config-gone";
    openStateOn(folder + "/settings.plist");
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    int changes = 0;
    QObject::connect(&notice(), &SettingsFileNotice::changed, [&changes] { ++changes; });
    ASSERT_FALSE(notice().shown());

    ownDefaults->setBool("some_flag", true);
    EXPECT_FALSE(ownDefaults->synchronize());
    ASSERT_TRUE(test::processEventsUntil([&] { return notice().shown(); }));
    EXPECT_TRUE(notice().text().startsWith(QStringLiteral("Settings cannot be saved (")));
    EXPECT_TRUE(notice().text().endsWith(QStringLiteral("Changes made now will be lost when Halcyonite quits.")));
    notice().dismiss();

    ownDefaults->setBool("some_flag", false);
    EXPECT_FALSE(ownDefaults->synchronize());
    test::processEventsUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_FALSE(notice().shown());
    EXPECT_EQ(changes, 2) << "said once, put away once";
}

// Unreadable and impossible to move aside (its folder is read-only): the
// file is left alone, nothing is saved over it, and the window says so. Root
// could move it anyway, so as root the case runs as another user.
TEST_F(SettingsFileNoticeTest, AFileThatCannotBeMovedIsSaidWithItsPlace)
{
    HALCYONITE_AS_ANOTHER_USER_WHEN_ROOT();
    const QString folder = home.path() + "/locked";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + "/settings.plist";
    {
        QFile garbage(file);
        ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
        garbage.write("garbage");
    }
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    openStateOn(file);
    const bool blocked = ownDefaults->writesBlocked();
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!blocked)
        GTEST_SKIP() << "the read-only folder's permissions do not bind this process (it may override them)";
    ASSERT_TRUE(notice().shown());
    EXPECT_EQ(notice().text(), SettingsFileNotice::notMovableText(file));
}

} // namespace
} // namespace halcyonite
