// The book face built into the program is registered only where fontconfig
// does not have it installed. This binary runs with a font setup that lacks
// it (fixtures/fonts-without-book-face.conf, set by CMake), as a system
// without Debian's fonts-goudybookletter would.

#include "app/LinuxSystemIntegration.h"
#include "platform/FontCatalog.h"

#include <QFontDatabase>

#include <gtest/gtest.h>

namespace halcyonite {
namespace {

TEST(BundledFont, IsRegisteredWhenFontconfigLacksItAndOnlyThen)
{
    const QString family = QString::fromLatin1(LinuxSystemIntegration::bundledFontFamily);
    ASSERT_FALSE(platform::FontCatalog::find(family)) << "the test's font setup must not have the face";

    LinuxSystemIntegration().registerBundledFonts();

    // Found by its family and by the name the settings use for it, as any
    // installed face is.
    const auto face = platform::FontCatalog::find(QStringLiteral("GoudyBookletter1911-Regular"));
    ASSERT_TRUE(face);
    EXPECT_EQ(face->family, family);
    EXPECT_TRUE(QFontDatabase::families().contains(family));

    // Now fontconfig has it: a second registration adds no second copy.
    EXPECT_EQ(registerFontFile(family, QString::fromLatin1(LinuxSystemIntegration::bundledFont)),
              FontRegistration::alreadyInstalled);
}

TEST(BundledFont, AMissingOrUnreadableFileIsQuietlyUnavailable)
{
    EXPECT_EQ(registerFontFile(QStringLiteral("No Such Face"), QStringLiteral(":/fonts/missing.otf")),
              FontRegistration::unavailable);
    EXPECT_EQ(registerFontFile(QStringLiteral("No Such Face"), QStringLiteral(HALCYONITE_SOURCE_DIR "/README.md")),
              FontRegistration::unavailable);
    EXPECT_FALSE(platform::FontCatalog::find(QStringLiteral("No Such Face")));
}

} // namespace
} // namespace halcyonite
