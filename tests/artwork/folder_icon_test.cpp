// The built-in folder-icon catalogue: its runs per category, the spellings
// the server's files depend on, and the two lookups.

#include "artwork/FolderIcon.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace halcyonite {
namespace {

TEST(FolderIconCatalogue, CategoriesFormContiguousRunsOfTheListedSizes)
{
    // The sizes add up to 48. The row counter runs on across the categories, 0 to 11 for the first
    // and 12 to 19 for the second, so a category whose entries are split or out of order fails at
    // the first misplaced row.
    const std::array<std::size_t, 6> sizes{12, 8, 7, 6, 7, 8};
    const auto& table = FolderIcon::builtInIcons();
    std::size_t row = 0;
    for (std::size_t c = 0; c < sizes.size(); ++c) {
        const auto category = *caseAtIndex<FolderIconCategory>(c);
        const auto members = FolderIcon::icons(category);
        // Fatal, since with a wrong size the row counter would be off for the categories after it
        // and could run past the table.
        ASSERT_EQ(members.size(), sizes[c]) << rawValue(category);
        for (const auto& icon : members)
            EXPECT_EQ(icon, table[row++]) << "table order within " << rawValue(category);
    }
    EXPECT_EQ(row, table.size());
    const auto modern = FolderIcon::icons(FolderIconCategory::geometricModern);
    EXPECT_EQ(modern.front().id, "diagonal-harlequin");
    EXPECT_EQ(modern.back().id, "victorian-mourning");
}

TEST(FolderIconCatalogue, IdsAreUniqueAndFileNamesFollowThemSaveThreeCapitals)
{
    std::set<std::string_view> ids;
    int versioned = 0;
    for (const auto& icon : FolderIcon::builtInIcons()) {
        EXPECT_TRUE(ids.insert(icon.id).second) << icon.id;
        std::string expected = std::string(icon.id) + ".png";
        // For these three the first letter is raised: "persian-carpet" goes with
        // "Persian-carpet.png".
        if (icon.id == "persian-carpet" || icon.id == "persian-tiles" || icon.id == "sassanin-silk")
            expected[0] = static_cast<char>(expected[0] - 'a' + 'A');
        EXPECT_EQ(icon.fileName, expected);
        versioned += icon.version >= 2;
    }
    EXPECT_EQ(versioned, 1);
    EXPECT_EQ(FolderIcon::icon("egyptian-floral")->version, 2);
    // The literal is split because a hex escape takes every hex digit that follows: unsplit, the
    // "a" of "al" would join \xA7. The two bytes are the UTF-8 form of ç.
    EXPECT_EQ(FolderIcon::icon("provencal-block-print")->displayName,
              "Proven\xC3\xA7"
              "al Block");
}

TEST(FolderIconCatalogue, IdLookupIsExact)
{
    struct Case {
        const char* id;
        const char* fileName; // empty: no entry
    };
    // Lookup neither folds case nor strips the extension. "aged-cartopgraphy" is the spelling the
    // id and the file name share, so the usual spelling finds nothing.
    const Case cases[] = {
        {"persian-carpet", "Persian-carpet.png"},
        {"Persian-carpet", ""},
        {"persian-carpet.png", ""},
        {"", ""},
        {"aged-cartopgraphy", "aged-cartopgraphy.png"},
        {"aged-cartography", ""},
        {"sassanin-silk", "Sassanin-silk.png"},
    };
    for (const auto& c : cases) {
        auto found = FolderIcon::icon(c.id);
        if (*c.fileName) {
            ASSERT_TRUE(found) << c.id;
            EXPECT_EQ(found->fileName, c.fileName);
        } else {
            EXPECT_FALSE(found) << c.id;
        }
    }
}

TEST(FolderIconCatalogue, CategoryTitlesParseOnlyAsWritten)
{
    EXPECT_EQ(parseEnum<FolderIconCategory>("Stone & Surface"), FolderIconCategory::stoneSurface);
    for (const char* text : {"stone & surface", "Stone and Surface", "Stone & Surface ", ""})
        EXPECT_FALSE(parseEnum<FolderIconCategory>(text)) << text;
    EXPECT_EQ(rawValue(FolderIconCategory::ancientClassical), "Ancient & Classical");
}

TEST(FolderIconCatalogue, EntriesDifferingInVersionAreNotEqual)
{
    FolderIcon a = *FolderIcon::icon("batik");
    FolderIcon b = a;
    // Only egyptian-floral is at version 2 or above, so this does change the value batik has.
    b.version = 2;
    EXPECT_NE(a, b);
}

} // namespace
} // namespace halcyonite
