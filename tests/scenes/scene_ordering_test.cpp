// Per-theme scene lists (newest first, then by name) and the key that
// matches a starter scene to a user scene.

#include "scenes/SceneOrdering.h"
#include "scenes/SceneTestFixtures.h"

#include <gtest/gtest.h>

namespace halcyonite {
namespace {

// Builds small scene libraries in memory and checks how they are listed per theme and keyed by
// name. The tests feed records to scenesForTheme and compare names in order, or ids where names
// cannot tell records apart. One test goes through a store with a controllable clock, because
// there the order depends on when a scene was saved or renamed. The last test pins the text of
// sceneNameKey, which files unknown themes under weather just as the listing does.
SceneRecord record(std::string name, std::string theme, double updatedAt)
{
    SceneRecord r;
    r.id = QUuid::createUuid();
    r.name = std::move(name);
    r.payload.themeRawValue = std::move(theme);
    r.createdAt = {0};
    r.updatedAt = {updatedAt};
    return r;
}

std::vector<std::string> namesOf(const std::vector<SceneRecord>& records)
{
    std::vector<std::string> names;
    for (const auto& r : records)
        names.push_back(r.name);
    return names;
}

TEST(ScenesForTheme, NewestFirstThenByNameIgnoringCase)
{
    // Times decide first: newest (200), then the three at 100 by name, then Old (50). The record
    // at 500 is the newest of all but belongs to net, so it must not appear under smoke.
    const std::vector<SceneRecord> library{
        record("beta", "smoke", 100),      record("Old", "smoke", 50),     record("Alpha", "smoke", 100),
        record("Other theme", "net", 500), record("newest", "smoke", 200), record("gamma", "smoke", 100),
    };
    EXPECT_EQ(namesOf(scenesForTheme(library, Theme::smoke)),
              (std::vector<std::string>{"newest", "Alpha", "beta", "gamma", "Old"}));
    EXPECT_EQ(namesOf(scenesForTheme(library, Theme::net)), std::vector<std::string>{"Other theme"});
    EXPECT_TRUE(scenesForTheme(library, Theme::garden).empty());
    EXPECT_TRUE(scenesForTheme({}, Theme::smoke).empty());
}

TEST(ScenesForTheme, EqualNamesKeepLibraryOrder)
{
    std::vector<SceneRecord> library{record("aurora", "tide", 7), record("AURORA", "tide", 7),
                                     record("Aurora", "tide", 7)};
    auto listed = scenesForTheme(library, Theme::tide);
    ASSERT_EQ(listed.size(), 3u);
    // The names differ only in case and the times are equal, so the ids alone show that tied
    // records were not reordered.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(listed[i].id, library[i].id);
}

TEST(ScenesForTheme, UnknownThemesBelongToWeather)
{
    const std::vector<SceneRecord> library{record("Mystery", "aurora", 1), record("Rain", "weather", 2),
                                           record("Empty", "", 3)};
    EXPECT_EQ(namesOf(scenesForTheme(library, Theme::weather)), (std::vector<std::string>{"Empty", "Rain", "Mystery"}));
    // Checking the other themes shows that an unknown theme is listed once, under weather, and
    // nowhere else.
    for (Theme theme : allCases<Theme>())
        if (theme != Theme::weather) {
            EXPECT_TRUE(scenesForTheme(library, theme).empty()) << rawValue(theme);
        }
}

TEST(ScenesForTheme, DamagedTimesSortLast)
{
    // NaN compares false with every number, so a bare "newer than" test would give the sort no
    // consistent order. Even a time of -1e9 has to come before both NaN records.
    const std::vector<SceneRecord> library{record("Nan", "net", std::nan("")), record("Real", "net", -1e9),
                                           record("Nan 2", "net", std::nan(""))};
    EXPECT_EQ(namesOf(scenesForTheme(library, Theme::net)), (std::vector<std::string>{"Real", "Nan", "Nan 2"}));
}

TEST(ScenesForTheme, RenamingMovesASceneToTheFront)
{
    test::LibraryFolder folder;
    auto store = folder.open();
    for (const char* name : {"one", "two", "three"}) {
        // Each save gets its own time; with equal times the names would decide the order.
        folder.clock.advance(1);
        store->saveScene(name, Theme::ascii, test::samplePayload("ascii"));
    }
    EXPECT_EQ(namesOf(store->scenesForTheme(Theme::ascii)), (std::vector<std::string>{"three", "two", "one"}));
    folder.clock.advance(1);
    // The front of the library is "one", the oldest scene, so only a fresh update time can bring
    // it to the front of the theme list.
    ASSERT_TRUE(store->renameScene(store->scenes().front().id, "first"));
    EXPECT_EQ(namesOf(store->scenesForTheme(Theme::ascii)), (std::vector<std::string>{"first", "three", "two"}));
    EXPECT_EQ(namesOf(store->scenes()), (std::vector<std::string>{"first", "two", "three"})) << "library order stays";
}

TEST(SceneNameKey, ThemeThenTrimmedLowerCasedName)
{
    EXPECT_EQ(sceneNameKey(record("  Aurora \n", "liquidGlass", 0)), "liquidGlass|aurora");
    // The bytes C3 84 and C3 A4 are Ä and ä in UTF-8, so lower-casing has to work on characters
    // rather than on ASCII bytes.
    EXPECT_EQ(sceneNameKey(record("\xC3\x84RGER", "neon", 0)), "neon|\xC3\xA4rger");
    EXPECT_EQ(sceneNameKey(record("Dusk", "no-such-theme", 0)), "weather|dusk");
    EXPECT_EQ(sceneNameKey(record("", "net", 0)), "net|");
}

} // namespace
} // namespace halcyonite
