// The starter scenes shipped in resources/scenes, as the themes draw them:
// a scene that puts words on the desktop must show them whole. The neon
// sign's letters are drawn into a picture of a fixed width and cut with an
// ellipsis there; the sign then shows that picture whole and scaled to the
// screen, as wide as 0.9 of its width allows (1728 px at 1920 x 1080,
// 1152 px at 1280 x 720), so the picture's cut alone decides what a person
// reads, at every screen size.
#include "scenes/StarterScenes.h"
#include "settings/ScenePayloadApply.h"
#include "themes/SignText.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace halcyonite {
namespace {

// The words a theme draws of its settings, as they come out on the desktop,
// beside the words the scene asked for; themes that draw no words have none.
struct DrawnText {
    QString asked;
    QString shown;
};
const std::map<Theme, std::function<DrawnText(const SettingsValues&)>>& wordsDrawn()
{
    static const std::map<Theme, std::function<DrawnText(const SettingsValues&)>> table{
        {Theme::neon,
         [](const SettingsValues& v) {
             const QString prepared = SignText::prepare(v.neon.text);
             return DrawnText{prepared, SignText::line(v.neon.fontName, prepared, v.neon.fontSize)};
         }},
    };
    return table;
}

TEST(StarterSceneSigns, EveryStarterSceneDrawsItsWordsWhole)
{
    const auto records = StarterScenes(QStringLiteral(HALCYONITE_SOURCE_DIR "/resources/scenes")).readStarterFile();
    ASSERT_TRUE(records && !records->empty());
    int withWords = 0;
    for (const SceneRecord& record : *records) {
        SCOPED_TRACE(record.name);
        const auto theme = parseEnum<Theme>(record.payload.themeRawValue);
        ASSERT_TRUE(theme);
        const auto drawn = wordsDrawn().find(*theme);
        if (drawn == wordsDrawn().end())
            continue;
        SettingsValuesWriter writer;
        applyScenePayloadKeys(record.payload, *theme, writer);
        const DrawnText text = drawn->second(writer.values());
        EXPECT_EQ(text.shown.toStdString(), text.asked.toStdString()) << "the sign is cut";
        ++withWords;
    }
    EXPECT_GE(withWords, 1) << "no starter scene draws words: the test checks nothing";
}

} // namespace
} // namespace halcyonite
