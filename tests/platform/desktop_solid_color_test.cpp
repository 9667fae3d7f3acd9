// The desktop's plain colour, and on GNOME its picture, as each desktop keeps
// it (Plasma's and Xfce's pictures are read from their peers in the app's
// desktop tests): GSettings with its
// keyfile backend in a home of the test's own (set with the gsettings
// tool), a Plasma shell settings file, and xfconf on a private bus (set
// with xfconf-query, which starts the real xfconfd).

#include "platform/GSettingsWallpaperClient.h"
#include "platform/PlasmaWallpaperClient.h"
#include "platform/XRootWallpaperClient.h"
#include "platform/XfconfWallpaperClient.h"
#include "support/PrivateBus.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace halcyonite::platform {
namespace {

// The folder is made on the first call, which comes from the initialiser of environmentSet below;
// a function-local static is ready by then whatever the order of the globals. All tests here share
// it, so settings written by one are still there for the next.
QTemporaryDir& configHome()
{
    static QTemporaryDir dir;
    return dir;
}

// Before anything in this process asks GLib or Qt for a settings folder.
const bool environmentSet = [] {
    // Child processes inherit both variables, so the gsettings tool writes the same keyfile that
    // the client in this process reads, and the user's own settings stay out of it.
    qputenv("GSETTINGS_BACKEND", "keyfile");
    qputenv("XDG_CONFIG_HOME", configHome().path().toUtf8());
    return true;
}();

// Gives the trimmed standard output only; the exit code and error output are dropped. A program
// that cannot start therefore looks like one that printed nothing, which the callers take as "not
// installed". The wait ends after ten seconds.
QString run(const QString& program, const QStringList& arguments, const QString& busAddress = {})
{
    QProcess process;
    if (!busAddress.isEmpty()) {
        // A process environment replaces the inherited one as a whole, so it starts as a copy and
        // only the bus address changes; PATH and the rest must survive for the tool to run.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
        process.setProcessEnvironment(environment);
    }
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

TEST(GSettingsSolidColor, ReadWhileNoPictureShows)
{
    const QString schema = QStringLiteral("org.gnome.desktop.background");
    // For an unknown schema gsettings complains on standard error, so its standard output is
    // empty.
    if (run("gsettings", {"list-keys", schema}).isEmpty())
        GTEST_SKIP() << "GNOME's background schema is not installed";
    // The file has to exist for the second case, but its three bytes are no image: a picture
    // counts as showing here without being decodable.
    QFile picture(configHome().path() + "/picture.png");
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.write("png");
    picture.close();
    // The inner single quotes belong to the value: gsettings parses its argument as GVariant text,
    // where a string is quoted.
    const QString pictureUri = "'" + QUrl::fromLocalFile(picture.fileName()).toString() + "'";
    const QString missingUri = "'" + QUrl::fromLocalFile(configHome().path() + "/gone.png").toString() + "'";

    struct Case {
        const char* options;
        QString uri;
        bool colour;
    };
    // The colour is expected when the option is 'none' even though the file exists, and when the
    // URI is empty or names a missing file. Only 'zoom' with the existing file hides it.
    const Case cases[] = {
        {"'none'", pictureUri, true},
        {"'zoom'", pictureUri, false},
        {"'zoom'", missingUri, true},
        {"'zoom'", "''", true},
    };
    run("gsettings", {"set", schema, "primary-color", "'#123456'"});
    GSettingsWallpaperClient client(GSettingsWallpaperClient::gnome);
    for (const Case& c : cases) {
        run("gsettings", {"set", schema, "picture-options", c.options});
        run("gsettings", {"set", schema, "picture-uri", c.uri});
        // This process's keyfile backend learns of the tool's write through
        // a file monitor, on a later turn of the event loop.
        std::optional<QColor> colour;
        // Comparing has_value() with the expectation lets the same wait cover a colour that must
        // appear and one that must go away. The variable lives outside the lambda so that the last
        // answer can be checked afterwards.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                colour = client.solidColor(QStringLiteral("all"));
                return colour.has_value() == c.colour;
            },
            3000))
            << c.options << " " << c.uri.toStdString();
        if (colour) {
            EXPECT_EQ(colour->name(), "#123456");
        }
    }
    EXPECT_FALSE(client.solidColor(QStringLiteral("HDMI-1"))) << "a value that names no screen";
}

TEST(GSettingsDesktopPicture, TheFileOfTheKeyTheColourSchemeShows)
{
    const QString schema = QStringLiteral("org.gnome.desktop.background");
    const QString interface = QStringLiteral("org.gnome.desktop.interface");
    if (run("gsettings", {"list-keys", schema}).isEmpty()
        || !run("gsettings", {"list-keys", interface}).contains("color-scheme"))
        GTEST_SKIP() << "GNOME's background and colour scheme settings are not installed";
    // The space and the '#' test the decoding: in the URI they become %20 and %23, and the client
    // must give back the plain path. Neither picture is ever created, so the path is expected
    // whether or not the file exists.
    const QString light = configHome().path() + "/day lake #1.png";
    const QString dark = configHome().path() + "/night.png";
    const auto uri = [](const QString& path) {
        return "'" + QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + "'";
    };

    struct Case {
        const char* scheme;
        const char* options;
        QString lightUri;
        std::optional<QString> picture;
    };
    // The light key still names the day picture in the 'prefer-dark' rows, so only the scheme can
    // lead to night.png. Option 'none' wins over either key, a web address gives no file, and a
    // bare path without a scheme is taken as it is.
    const Case cases[] = {
        {"'default'", "'zoom'", uri(light), light},
        {"'prefer-light'", "'stretched'", uri(light), light},
        {"'prefer-dark'", "'zoom'", uri(light), dark},
        {"'default'", "'none'", uri(light), std::nullopt},
        {"'prefer-dark'", "'none'", uri(light), std::nullopt},
        {"'default'", "'zoom'", "''", std::nullopt},
        {"'default'", "'zoom'", "'https://example.com/lake.png'", std::nullopt},
        {"'default'", "'zoom'", "'" + light + "'", light},
    };
    run("gsettings", {"set", schema, "picture-uri-dark", uri(dark)});
    GSettingsWallpaperClient client(GSettingsWallpaperClient::gnome);
    for (const Case& c : cases) {
        run("gsettings", {"set", interface, "color-scheme", c.scheme});
        run("gsettings", {"set", schema, "picture-options", c.options});
        run("gsettings", {"set", schema, "picture-uri", c.lightUri});
        std::optional<QString> picture;
        // Two empty optionals compare equal, so this also waits for a picture to disappear.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                picture = client.desktopPicture(QString());
                return picture == c.picture;
            },
            3000))
            << c.scheme << " " << c.options << " " << c.lightUri.toStdString() << " gave "
            << picture.value_or("(none)").toStdString();
    }
    EXPECT_FALSE(client.desktopPicture(QStringLiteral("HDMI-1"))) << "a value that names no screen";
    // The keyfile outlives this test, so the scheme goes back to its default for whatever runs
    // next in the process.
    run("gsettings", {"reset", interface, "color-scheme"});
}

TEST(GSettingsSolidColor, AMissingSchemaGivesNoneRatherThanAborting)
{
    // GLib ends the whole process when settings are opened for a schema that is not installed, so
    // merely reaching the expectations is part of the test.
    GSettingsWallpaperClient client({"org.example.not.installed", {"picture-uri"}, nullptr, "picture-options"});
    EXPECT_FALSE(client.solidColor(QStringLiteral("all")));
    EXPECT_FALSE(client.desktopPicture(QStringLiteral("all")));
}

// Two desktops: containment 1 shows a picture, containment 7 a colour.
constexpr const char* appletsrc = R"([ActionPlugins][0]
RightButton;NoModifier=org.kde.contextmenu

[Containments][1]
activityId=abc
formfactor=0
lastScreen=0
wallpaperplugin=org.kde.image

[Containments][1][Wallpaper][org.kde.image][General]
Image=file:///usr/share/wallpapers/Next/

[Containments][7]
lastScreen=1
wallpaperplugin=org.kde.color

[Containments][7][Wallpaper][org.kde.color][General]
Color=18,52,86

[Containments][9]
wallpaperplugin=org.kde.color

[Containments][9][Wallpaper][org.kde.color][General]
Color=#ff8000
)";

TEST(PlasmaSolidColor, TheScreensOwnDesktopFirstElseTheFirstColour)
{
    struct Case {
        const char* screen;
        const char* colour;
    };
    // The screen is a containment's number, not its lastScreen: "7" finds the section whose
    // lastScreen is 1. Containment 1 shows a picture, and "" and "42" match no section, so these
    // fall back to the first colour, 18,52,86, which is 12 34 56 in hex.
    const Case cases[] = {{"7", "#123456"}, {"9", "#ff8000"}, {"1", "#123456"}, {"", "#123456"}, {"42", "#123456"}};
    for (const Case& c : cases) {
        const auto colour =
            PlasmaWallpaperClient::solidColorIn(QString::fromUtf8(appletsrc), QString::fromLatin1(c.screen));
        ASSERT_TRUE(colour) << c.screen;
        EXPECT_EQ(colour->name(), c.colour) << c.screen;
    }
    // 300 exceeds the 255 a channel can hold, so the only colour section is passed over and
    // nothing is left to fall back on.
    EXPECT_FALSE(PlasmaWallpaperClient::solidColorIn(
        "[Containments][1]\nwallpaperplugin=org.kde.image\n[Containments][2]\nwallpaperplugin=org.kde.color\n"
        "[Containments][2][Wallpaper][org.kde.color][General]\nColor=300,0,0\n",
        "1"))
        << "pictures only, and a colour out of range";
}

TEST(PlasmaSolidColor, ReadFromTheShellsSettingsFile)
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + "/plasma-org.kde.plasma.desktop-appletsrc";
    // Stops the test before it opens the file for writing if the path lies outside the temporary
    // home, where it would overwrite the user's real Plasma settings.
    ASSERT_TRUE(path.startsWith(configHome().path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(appletsrc);
    file.close();
    PlasmaWallpaperClient client;
    const auto colour = client.solidColor(QStringLiteral("7"));
    ASSERT_TRUE(colour);
    EXPECT_EQ(colour->name(), "#123456");
    // The same client is asked again, so a colour it read earlier must not outlive the file.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_FALSE(client.solidColor(QStringLiteral("7")));
}

TEST(XfconfSolidColor, TheMonitorsOwnColourElseTheFirst)
{
    if (QStandardPaths::findExecutable("xfconf-query").isEmpty())
        GTEST_SKIP() << "xfconf is not installed";
    test::PrivateBus bus;
    ASSERT_TRUE(bus.ok());
    const QString prefix = "/backdrop/screen0/";
    // Creates the property (-n) on the private bus. More than one -t means an array, which needs
    // -a: the four doubles of rgba1 get it, the single int of image-style does not.
    const auto set = [&](const QString& property, const QStringList& typedValues) {
        QStringList arguments{"-c", "xfce4-desktop", "-p", prefix + property, "-n"};
        if (typedValues.count("-t") > 1)
            arguments << "-a";
        arguments << typedValues;
        run("xfconf-query", arguments, bus.address());
    };
    const auto rgba = [](const char* r, const char* g, const char* b, const char* a) {
        return QStringList{"-t", "double", "-s", r, "-t", "double", "-s", g,
                           "-t", "double", "-s", b, "-t", "double", "-s", a};
    };
    // HDMI-1 shows a picture; HDMI-2 and VGA-1 show colours.
    set("monitorHDMI-1/workspace0/image-style", {"-t", "int", "-s", "5"});
    set("monitorHDMI-1/workspace0/rgba1", rgba("1", "0", "0", "1"));
    set("monitorHDMI-2/workspace0/image-style", {"-t", "int", "-s", "0"});
    set("monitorHDMI-2/workspace0/rgba1", rgba("0.2", "0.4", "0.6", "1"));
    set("monitorVGA-1/workspace0/image-style", {"-t", "int", "-s", "0"});
    set("monitorVGA-1/workspace0/rgba1", rgba("0", "1", "0", "0.5"));

    // The client must join the same bus the tool wrote to; on any other it would meet a different
    // xfconfd.
    XfconfWallpaperClient client(bus.connect(QStringLiteral("xfconf-test")));
    const auto own = client.solidColor(prefix + "monitorVGA-1/workspace0");
    ASSERT_TRUE(own);
    // HexArgb puts alpha first: 0.5 becomes 80, then 0, 1, 0 become 00, ff, 00.
    EXPECT_EQ(own->name(QColor::HexArgb), "#8000ff00");
    // HDMI-1 has a red of its own, but its picture style rules it out. The first monitor showing a
    // colour is HDMI-2, where 0.2, 0.4 and 0.6 of 255 are 51, 102 and 153, or 33 66 99 in hex.
    const auto fallback = client.solidColor(prefix + "monitorHDMI-1/workspace0");
    ASSERT_TRUE(fallback) << "the picture's monitor takes the first colour";
    EXPECT_EQ(fallback->name(), "#336699");
}

TEST(XRootSolidColor, APlainXServerHasNone)
{
    // There is no skip here, so the empty answers are expected without a reachable server too.
    XRootWallpaperClient client;
    EXPECT_FALSE(client.solidColor(QString()));
    EXPECT_FALSE(client.desktopPicture(QString())) << "its background is a pixmap, not a file";
}

} // namespace
} // namespace halcyonite::platform
