#include "app/TrayMenu.h"
#include "app/TrayIconVisibility.h"
#include "platform/UserDefaults.h"
#include "settings/SettingsStore.h"
#include "support/TempHome.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

namespace halcyonite {
namespace {

// A settings store over a settings file of its own, as the application has.
class TrayIconTest : public testing::Test {
protected:
    std::unique_ptr<SettingsStore> makeStore()
    {
        defaults = std::make_unique<platform::UserDefaults>((home.path() + "/settings.plist").toStdString());
        for (const auto& [key, value] : seeded)
            defaults->setBool(key, value);
        return std::make_unique<SettingsStore>(*defaults);
    }

    test::TempHome home;
    std::vector<std::pair<std::string, bool>> seeded;
    std::unique_ptr<platform::UserDefaults> defaults;
};

TEST_F(TrayIconTest, TrayIconFollowsTheSettingWrittenByTheStore)
{
    auto store = makeStore();
    TrayIconVisibility binding(*defaults, *store);
    QSignalSpy changed(&binding, &TrayIconVisibility::isInsertedChanged);
    EXPECT_TRUE(binding.isInserted()) << "shown by default";

    store->setShowMenuBarIcon(false);
    EXPECT_FALSE(binding.isInserted());
    store->setShowMenuBarIcon(false); // the store notifies again; the icon does not change again
    store->setShowMenuBarIcon(true);
    EXPECT_TRUE(binding.isInserted());
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(TrayIconTest, TrayIconStartsFromTheStoredSetting)
{
    seeded = {{"show_menu_bar_icon_enabled", false}};
    auto store = makeStore();
    TrayIconVisibility binding(*defaults, *store);
    EXPECT_FALSE(binding.isInserted());
}

// The icon taken away from the tray side: stored, handed to the store, and
// with the taskbar button hidden too, the store brings that button back.
TEST_F(TrayIconTest, RemovingTheIconFromTheTraySideReachesTheStore)
{
    seeded = {{"show_dock_icon_enabled", false}};
    auto store = makeStore();
    TrayIconVisibility binding(*defaults, *store);
    QSignalSpy changed(&binding, &TrayIconVisibility::isInsertedChanged);

    binding.setInserted(false);
    binding.setInserted(false);

    EXPECT_FALSE(binding.isInserted());
    EXPECT_EQ(changed.count(), 1) << "the same value twice changes once";
    EXPECT_FALSE(store->showMenuBarIcon());
    EXPECT_TRUE(store->showDockIcon()) << "never both icons hidden";
    EXPECT_EQ(defaults->boolValue("show_menu_bar_icon_enabled"), false);
}

class TrayMenuTest : public TrayIconTest {
protected:
    TrayMenu makeContent(SettingsStore& store)
    {
        auto record = [this](std::string name) { return [this, name] { called.push_back(name); }; };
        return TrayMenu(store, record("openHalcyonite"), record("disableMenuBarIcon"),
                              record("checkForUpdates"), record("showAbout"), record("quit"));
    }

    std::vector<std::string> called;
};

TEST_F(TrayMenuTest, EntriesInOrderWithTheirActions)
{
    auto store = makeStore();
    const TrayMenu content = makeContent(*store);
    const auto items = content.items();

    struct Expected {
        QString title;
        const char* action; // null: a separator or the pause entry
    };
    const Expected expected[] = {
        {"Pause", nullptr},
        {"", nullptr},
        {"Open Halcyonite", "openHalcyonite"},
        {"", nullptr},
        {"Hide Menu Bar Icon", "disableMenuBarIcon"},
        {"", nullptr},
        {"About Halcyonite", "showAbout"},
        {QStringLiteral("Check for Updates\u2026"), "checkForUpdates"},
        {"Quit Halcyonite", "quit"},
    };
    ASSERT_EQ(items.size(), std::size(expected));
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].title, expected[i].title) << "entry " << i;
        EXPECT_EQ(items[i].isSeparator, expected[i].title.isEmpty()) << "entry " << i;
        if (!expected[i].action)
            continue;
        called.clear();
        items[i].action();
        EXPECT_EQ(called, std::vector<std::string>{expected[i].action}) << "entry " << i;
    }
    EXPECT_EQ(items[6].keyEquivalent, QKeySequence(Qt::CTRL | Qt::Key_Comma));
    EXPECT_EQ(items[8].keyEquivalent, QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_TRUE(items[0].keyEquivalent.isEmpty()) << "the pause shortcut is the global hot key's";
}

// Pause reaches the engine through the snapshot; the entry then reads Start.
TEST_F(TrayMenuTest, PauseTogglesTheWallpaperThroughTheSnapshot)
{
    auto store = makeStore();
    const TrayMenu content = makeContent(*store);
    EXPECT_EQ(content.items()[0].toolTip, store->pauseResumeShortcut().displayString());

    content.items()[0].action();
    EXPECT_FALSE(store->isEnabled());
    EXPECT_FALSE(store->latestSnapshot()->isEnabled);
    EXPECT_EQ(content.items()[0].title, "Start");

    content.items()[0].action();
    EXPECT_TRUE(store->latestSnapshot()->isEnabled);
    EXPECT_EQ(content.items()[0].title, "Pause");
    EXPECT_TRUE(called.empty());
}

} // namespace
} // namespace halcyonite
