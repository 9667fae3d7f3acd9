// Fonts by exact name: an installed family or PostScript name is found as
// fontconfig lists it, a product font name through its alias, and anything
// else, including the generic names fontconfig and Qt would happily
// substitute ("sans-serif", Qt's "Sans Serif"), is not found, so callers take
// their own fallback.

#include <QFontDatabase>
#include <QFontInfo>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "platform/FontCatalog.h"

namespace halcyonite::platform {
namespace {

struct LookupCase {
    const char* name;
    const char* family;    // nullptr: not found
    const char* styleName; // "" for a family lookup
};

TEST(FontCatalog, FindsInstalledNamesExactlyAndNothingElse)
{
    const LookupCase cases[] = {
        {"DejaVu Sans Mono", "DejaVu Sans Mono", ""},
        {"dejavu sans mono", "DejaVu Sans Mono", ""},
        {"Liberation Serif", "Liberation Serif", ""},
        {"LiberationSerif-Bold", "Liberation Serif", "Bold"},
        {"DejaVuSans-Oblique", "DejaVu Sans", "Oblique"},
        // The product's own defaults, through the alias table.
        {"Menlo", "DejaVu Sans Mono", ""},
        {"TimesNewRomanPSMT", "Liberation Serif", ""},
        {"TimesNewRomanPS-BoldMT", "Liberation Serif", "Bold"},
        {"Courier New", "Liberation Mono", ""},
        {"SF Mono", "DejaVu Sans Mono", ""},
        {"Andale Mono", "Liberation Mono", ""},
        {"GoudyBookletter1911-Regular", "Goudy Bookletter 1911", ""},
        {"Goudy Bookletter 1911", "Goudy Bookletter 1911", ""},
        // Names that only substitution would answer.
        {"", nullptr, ""},
        {"   ", nullptr, ""},
        {"sans-serif", nullptr, ""},
        {"serif", nullptr, ""},
        {"monospace", nullptr, ""},
        {"Sans Serif", nullptr, ""},
        {"Monospace", nullptr, ""},
        {"No Such Family 9d1f", nullptr, ""},
        {"DejaVu Sans Mono Extra", nullptr, ""},
        {"LiberationSerif-Black", nullptr, ""},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto face = FontCatalog::find(QString::fromUtf8(c.name));
        if (!c.family) {
            EXPECT_FALSE(face.has_value()) << face->family.toStdString();
            EXPECT_FALSE(FontCatalog::font(QString::fromUtf8(c.name), 12).has_value());
            continue;
        }
        ASSERT_TRUE(face.has_value());
        EXPECT_EQ(face->family, QString::fromUtf8(c.family));
        EXPECT_EQ(face->styleName, QString::fromUtf8(c.styleName));
    }
}

TEST(FontCatalog, QtAloneWouldCountSubstitutesAsFound)
{
    // Why the lookup goes to fontconfig: Qt lists its generic aliases as
    // families and resolves unknown names through fontconfig's substitution.
    EXPECT_TRUE(QFontDatabase::families().contains(QStringLiteral("Sans Serif")));
    EXPECT_FALSE(FontCatalog::find(QStringLiteral("Sans Serif")).has_value());
}

TEST(FontCatalog, FontsAreTheFacesFound)
{
    const auto bold = FontCatalog::font(QStringLiteral("LiberationSerif-Bold"), 30);
    ASSERT_TRUE(bold.has_value());
    EXPECT_EQ(QFontInfo(*bold).family(), QStringLiteral("Liberation Serif"));
    EXPECT_TRUE(QFontInfo(*bold).bold());
    EXPECT_DOUBLE_EQ(bold->pointSizeF(), 30.0);

    const auto mono = FontCatalog::font(QStringLiteral("Menlo"), 52.48);
    ASSERT_TRUE(mono.has_value());
    EXPECT_EQ(QFontInfo(*mono).family(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_TRUE(QFontInfo(*mono).fixedPitch());
}

TEST(FontCatalog, SystemFontsAreRealInstalledFamilies)
{
    const QFont mono = FontCatalog::monospacedSystemFont(20);
    const QFont sans = FontCatalog::systemFont(20, QFont::Bold);
    EXPECT_TRUE(QFontInfo(mono).fixedPitch());
    EXPECT_FALSE(QFontInfo(mono).bold());
    EXPECT_TRUE(QFontInfo(sans).bold());
    EXPECT_TRUE(FontCatalog::find(QFontInfo(mono).family()).has_value());
    EXPECT_TRUE(FontCatalog::find(QFontInfo(sans).family()).has_value());

    // fontconfig's own tool agrees that the family is monospaced: its first
    // choice for "monospace" need not be (Noto Sans Mono has no mono spacing,
    // Droid Sans Fallback is listed there only for its scripts).
    QProcess fcList;
    fcList.start(QStringLiteral("fc-list"), {QFontInfo(mono).family(), QStringLiteral("spacing")});
    ASSERT_TRUE(fcList.waitForFinished(10000));
    const QString spacings = QString::fromUtf8(fcList.readAllStandardOutput());
    EXPECT_TRUE(spacings.contains(QStringLiteral("spacing=100")))
        << QFontInfo(mono).family().toStdString() << ": " << spacings.toStdString();
}

TEST(FontCatalog, ListsEveryInstalledFaceOnceInOrder)
{
    const auto faces = FontCatalog::installedFaces();
    ASSERT_FALSE(faces.empty());
    const auto has = [&](const char* postScriptName) {
        return std::any_of(faces.begin(), faces.end(),
                           [&](const FontFace& f) { return f.postScriptName == QLatin1String(postScriptName); });
    };
    EXPECT_TRUE(has("LiberationSerif-Bold"));
    EXPECT_TRUE(has("DejaVuSansMono"));
    for (std::size_t i = 1; i < faces.size(); ++i) {
        EXPECT_LE(faces[i - 1].family.compare(faces[i].family, Qt::CaseInsensitive), 0);
        EXPECT_NE(faces[i - 1].postScriptName, faces[i].postScriptName);
    }
    // Each one is found again by its own name.
    for (const FontFace& face : faces) {
        const auto found = FontCatalog::find(face.postScriptName);
        ASSERT_TRUE(found.has_value()) << face.postScriptName.toStdString();
    }
}

TEST(FontCatalog, LooksUpFromManyThreadsAtOnce)
{
    std::vector<std::thread> threads;
    std::vector<int> found(8, 0);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&found, t] {
            for (int i = 0; i < 50; ++i) {
                found[std::size_t(t)] += FontCatalog::find(QStringLiteral("Menlo")).has_value() ? 1 : 0;
                found[std::size_t(t)] += FontCatalog::find(QStringLiteral("nope nope")).has_value() ? 1 : 0;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    for (int count : found)
        EXPECT_EQ(count, 50);
}

} // namespace
} // namespace halcyonite::platform
