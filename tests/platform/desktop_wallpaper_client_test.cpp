/*
 * Checks which client a desktop name selects, then drives the GSettings client against GLib's
 * keyfile store and the X root client against a running X server. What a client writes is read
 * back by another route, the gsettings tool or a second X connection, so a client cannot pass
 * merely by agreeing with itself. The tests that need GNOME's schema or a reachable server skip
 * without it. The GSettings tests share one temporary home, which must be in the environment
 * before GLib is first used.
 */
#include "platform/DesktopWallpaperClient.h"
#include "platform/GSettingsWallpaperClient.h"
#include "platform/PlasmaWallpaperClient.h"
#include "platform/X11Connection.h"
#include "platform/XRootWallpaperClient.h"
#include "platform/XfconfWallpaperClient.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>

namespace halcyonite::platform {
namespace {

TEST(DesktopWallpaperClient, ChosenByTheSessionsDesktop)
{
    enum class Kind { gsettings, plasma, xfconf, xRoot };
    struct Row {
        const char* desktop;
        Kind kind;
    };
    // Names may be colon-separated lists, so "ubuntu:GNOME" has to match on one of its parts. An
    // unlisted desktop such as i3, and an empty name, fall back to the X root client.
    const Row table[] = {
        {"GNOME", Kind::gsettings},
        {"ubuntu:GNOME", Kind::gsettings},
        {"Budgie:GNOME", Kind::gsettings},
        {"X-Cinnamon", Kind::gsettings},
        {"MATE", Kind::gsettings},
        {"KDE", Kind::plasma},
        {"XFCE", Kind::xfconf},
        {"i3", Kind::xRoot},
        {"", Kind::xRoot},
    };
    for (const auto& row : table) {
        const auto client = DesktopWallpaperClient::forDesktop(QString::fromLatin1(row.desktop));
        // Kind(-1) equals no row, so a null client or one of an unexpected type fails the
        // comparison below instead of passing as some kind.
        const Kind kind = dynamic_cast<GSettingsWallpaperClient*>(client.get()) ? Kind::gsettings
            : dynamic_cast<PlasmaWallpaperClient*>(client.get())                ? Kind::plasma
            : dynamic_cast<XfconfWallpaperClient*>(client.get())                ? Kind::xfconf
            : dynamic_cast<XRootWallpaperClient*>(client.get())                 ? Kind::xRoot
                                                                                : Kind(-1);
        EXPECT_EQ(kind, row.kind) << row.desktop;
    }
}

// GSettings with its keyfile backend in a home of the test's own, read and
// written from outside with the gsettings tool.
class GSettingsWallpaperTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // GLib picks its backend once per process, at the first use.
        qputenv("GSETTINGS_BACKEND", "keyfile");
        // Child processes inherit this too, which is how the gsettings tool and the client under
        // test come to use the same keyfile.
        qputenv("XDG_CONFIG_HOME", home().path().toUtf8());
    }
    static QTemporaryDir& home()
    {
        // Made at the first call and removed at process exit, so the folder outlives each test
        // that uses it.
        static QTemporaryDir dir;
        return dir;
    }

    // Only standard output is returned. A tool that is missing or fails gives an empty string,
    // which the schema check below takes as not installed.
    static QString gsettings(const QStringList& arguments)
    {
        QProcess process;
        process.start(QStringLiteral("gsettings"), arguments);
        process.waitForFinished(10000);
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }
};

TEST_F(GSettingsWallpaperTest, GnomeTakesThePictureAndKeepsItsOptions)
{
    const QString schema = QStringLiteral("org.gnome.desktop.background");
    if (gsettings({"list-keys", schema}).isEmpty())
        GTEST_SKIP() << "GNOME's background schema is not installed";
    gsettings({"set", schema, "picture-options", "'spanned'"});
    ASSERT_EQ(gsettings({"get", schema, "picture-options"}), "'spanned'");

    GSettingsWallpaperClient client(GSettingsWallpaperClient::gnome);
    const auto screens = client.screens();
    ASSERT_TRUE(screens) << screens.error();
    ASSERT_EQ(*screens, QStringList{"all"});
    const auto options = client.desktopImageOptions("all");
    ASSERT_TRUE(options);
    EXPECT_EQ(options->value("picture-options").toString(), "spanned");
    EXPECT_FALSE(client.desktopImageOptions("HDMI-1"));

    // The name holds characters that a URI must escape: the space becomes %20, the double quote
    // %22 and the line break %0A, while the apostrophe stays as it is. No file is made here, so
    // setting the picture must not depend on one being there.
    const QString path = home().path() + "/it's a \"black\"\npicture.png";
    ASSERT_TRUE(client.setDesktopImage(path, "all", *options));
    const QString uri = QString::fromLatin1(QUrl::fromLocalFile(path).toEncoded());
    // GVariant text quotes a string holding ' with ".
    EXPECT_EQ(gsettings({"get", schema, "picture-uri"}), '"' + uri + '"');
    EXPECT_EQ(gsettings({"get", schema, "picture-uri-dark"}), '"' + uri + '"');
    EXPECT_EQ(gsettings({"get", schema, "picture-options"}), "'spanned'");
    EXPECT_EQ(QUrl(uri).toLocalFile(), path) << "the name arrives intact";

    EXPECT_TRUE(client.setDesktopImage(path, "HDMI-1", {})) << "no such screen: skipped";
}

TEST_F(GSettingsWallpaperTest, AMissingSchemaIsAnError)
{
    // GLib's g_settings_new ends the process when a schema is not installed, so the client has to
    // report this as an error value instead.
    GSettingsWallpaperClient client({"org.example.no-such-background", {"picture-uri"}, nullptr, "picture-options"});
    const auto set = client.setDesktopImage("/tmp/x.png", "all", {});
    ASSERT_FALSE(set);
    EXPECT_NE(set.error().find("org.example.no-such-background"), std::string::npos) << set.error();
    // Equality holds only if the result carries a value: an empty set of options, not an error.
    EXPECT_EQ(client.desktopImageOptions("all"), DesktopWallpaperClient::Options{});
}

// The root of each screen of the test X server turns black.
TEST(XRootWallpaperClient, TheRootTurnsBlack)
{
    // An X server by default resets when its last client leaves, which would drop the root's
    // properties. This connection stays open through the whole test and later reads the result.
    auto keeper = X11Connection::open();
    if (!keeper)
        GTEST_SKIP() << "no X server";
    QTemporaryDir dir;
    const QString path = dir.path() + "/black.png";
    QImage black(1920, 1080, QImage::Format_RGB32);
    black.fill(Qt::black);
    ASSERT_TRUE(black.save(path));

    XRootWallpaperClient client;
    const auto listed = client.screens();
    ASSERT_TRUE(listed) << listed.error();
    const QStringList screens = *listed;
    ASSERT_FALSE(screens.isEmpty());
    EXPECT_EQ(client.desktopImageOptions("0"), DesktopWallpaperClient::Options{});
    EXPECT_FALSE(client.desktopImageOptions("DP-1"));
    EXPECT_TRUE(client.setDesktopImage(path, "DP-1", {})) << "no such screen: skipped";
    // The second round sets the picture over one already in place, so replacing an earlier root
    // pixmap is covered as well.
    for (int round = 0; round < 2; ++round)
        for (const QString& screen : screens)
            ASSERT_TRUE(client.setDesktopImage(path, screen, {})) << screen.toStdString();

    xcb_connection_t* c = keeper->raw();
    const xcb_window_t root = keeper->root();
    const auto pixmap = keeper->property32(root, keeper->atom("_XROOTPMAP_ID"), XCB_ATOM_PIXMAP);
    ASSERT_TRUE(pixmap && pixmap->size() == 1);
    // The root's background itself (other tests' windows may cover the root).
    XcbReply<xcb_get_image_reply_t> image(
        xcb_get_image_reply(c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, (*pixmap)[0], 0, 0, 640, 64, ~0u), nullptr));
    ASSERT_TRUE(image);
    const std::uint8_t* bytes = xcb_get_image_data(image.get());
    const int length = xcb_get_image_data_length(image.get());
    int lit = 0;
    // This counts nonzero colour bytes at four bytes per pixel and passes over the fourth, which
    // is padding and may hold anything: i = 6 counts if nonzero, i = 7 does not.
    for (int i = 0; i < length; ++i)
        lit += bytes[i] != 0 && (i % 4) != 3;
    EXPECT_EQ(lit, 0);
    // Both properties must name the same pixmap, as programs that look for the wallpaper may read
    // either one.
    EXPECT_EQ(keeper->property32(root, keeper->atom("_XROOTPMAP_ID"), XCB_ATOM_PIXMAP),
              keeper->property32(root, keeper->atom("ESETROOT_PMAP_ID"), XCB_ATOM_PIXMAP));
}

TEST(XRootWallpaperClient, NoServerIsAnError)
{
    EXPECT_FALSE(XRootWallpaperClient(":999").screens());
}

} // namespace
} // namespace halcyonite::platform
