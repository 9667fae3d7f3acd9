// The pickers with a search field narrow by one rule: the font list (the
// searchable list every font and function picker is), the symbol grid and
// the emoji palette, each over the same names, answer every query of one
// table alike.

#include "ui/pickers/EmojiPaletteModel.h"
#include "ui/pickers/NeonFontPickerModel.h"
#include "ui/pickers/SymbolPickerModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace halcyonite::ui;

const QStringList kNames{"crescent moon", "full moon face", "sun with face", "star"};

// A picker over kNames: sets its query and reads the names it shows.
struct Picker {
    const char* name;
    std::function<QStringList(const QString& query)> shownFor;
};

template <typename Model>
QStringList shownNames(Model& model, int role)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names << model.data(model.index(row), role).toString();
    return names;
}

std::vector<Picker> pickers()
{
    auto fonts = std::make_shared<NeonFontPickerModel>([] {
        std::vector<FontOption> options;
        for (qsizetype i = 0; i < kNames.size(); ++i)
            options.push_back({QStringLiteral("F%1").arg(i), kNames[i], {}, {}});
        return options;
    }());
    auto symbols = std::make_shared<SymbolPickerModel>(kNames);
    auto emoji = std::make_shared<EmojiPaletteModel>([] {
        std::vector<EmojiEntry> entries;
        for (const QString& name : kNames)
            entries.push_back({QStringLiteral("\u2605"), name, QStringLiteral("Symbols")});
        return entries;
    }());
    return {
        {"font list",
         [fonts](const QString& query) {
             fonts->setQuery(query);
             return shownNames(*fonts, NeonFontPickerModel::DisplayNameRole);
         }},
        {"symbol grid",
         [symbols](const QString& query) {
             symbols->setQuery(query);
             return shownNames(*symbols, SymbolPickerModel::NameRole);
         }},
        {"emoji palette",
         [emoji](const QString& query) {
             emoji->setQuery(query);
             return shownNames(*emoji, EmojiPaletteModel::NameRole);
         }},
    };
}

TEST(PickerSearchTest, EveryPickerNarrowsByTheSameRule)
{
    const struct {
        const char* query;
        QStringList shown;
    } cases[] = {
        {"", kNames},
        {"moon", {"crescent moon", "full moon face"}},
        // Letter case aside.
        {"MOON", {"crescent moon", "full moon face"}},
        // Trimmed: spaces typed around a word, or a field of spaces.
        {" moon ", {"crescent moon", "full moon face"}},
        {"\tface\n", {"full moon face", "sun with face"}},
        {"   ", kNames},
        // Spaces inside the query are part of it.
        {"moon face", {"full moon face"}},
        {"zzz", {}},
    };
    for (const Picker& picker : pickers()) {
        SCOPED_TRACE(picker.name);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.query);
            EXPECT_EQ(picker.shownFor(QString::fromLatin1(c.query)), c.shown);
        }
        // Cleared again after a narrow query: everything.
        EXPECT_EQ(picker.shownFor(QString()), kNames);
    }
}

} // namespace
