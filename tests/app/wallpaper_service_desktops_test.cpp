// The black desktop picture on KDE Plasma and Xfce, and the picture each
// shows read back for the liquid glass backdrop, each played on a private
// message bus by a peer that works as the desktop's own does: a Plasma shell
// that runs the desktop scripts it is sent in a real JavaScript engine, and
// an xfconf that keeps typed properties per channel. The picture's folder
// holds quotes, a line break and a line separator, so a path pasted into a
// script, or mangled on the way, shows.

#include "app/WallpaperFileWriter.h"
#include "app/WallpaperService.h"
#include "app/XServerPeer.h"
#include "platform/PlasmaWallpaperClient.h"
#include "platform/XfconfWallpaperClient.h"
#include "support/PrivateBus.h"

#include <QDBusContext>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QDBusVariant>
#include <QJSEngine>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <set>

namespace halcyonite {
namespace {

// The start of a key in FakeDesktop::config, equal to what group() gives when the current group is
// Wallpaper, org.kde.image, General. The tests use it to seed settings and to look up what a
// script wrote.
const QString imageGroup = QStringLiteral("Wallpaper/org.kde.image/General/");

// One Plasma desktop (a containment) as its scripting interface shows it.
class FakeDesktop : public QObject {
    Q_OBJECT
    Q_PROPERTY(int id MEMBER id CONSTANT)
    Q_PROPERTY(int screen MEMBER screen CONSTANT)
    Q_PROPERTY(QString wallpaperPlugin MEMBER wallpaperPlugin)
    Q_PROPERTY(QStringList currentConfigGroup MEMBER currentConfigGroup)
    Q_PROPERTY(QString activity MEMBER activity CONSTANT)
public:
    FakeDesktop(int desktopId, int screenNumber, QString plugin, std::map<QString, QVariant> settings, QObject* parent)
        : QObject(parent),
          id(desktopId),
          screen(screenNumber),
          wallpaperPlugin(std::move(plugin)),
          config(std::move(settings))
    {}

    // A key that was never written gives an invalid QVariant, which a script sees as undefined, so
    // a script can tell an unset value from a stored one.
    Q_INVOKABLE QVariant readConfig(const QString& key) const
    {
        const auto found = config.find(group() + key);
        return found == config.end() ? QVariant() : found->second;
    }
    Q_INVOKABLE void writeConfig(const QString& key, const QVariant& value)
    {
        // A desktop whose settings are locked refuses, as the shell does.
        if (locked) {
            // Raises a JavaScript exception in the engine that is running the script. Unless the
            // script catches it, the script stops there and evaluateScript turns it into a D-Bus
            // error. The return keeps the refused value out of config.
            qjsEngine(this)->throwError(QStringLiteral("desktop %1 is locked").arg(id));
            return;
        }
        config[group() + key] = value;
    }

    int id;
    int screen;
    QString wallpaperPlugin;
    // A script sets this before it reads or writes; readConfig and writeConfig then work inside
    // that group, as nothing else tells them where a key belongs.
    QStringList currentConfigGroup;
    std::map<QString, QVariant> config; // "group/…/key" → value
    bool locked = false;
    // Only desktops with exactly this value are found by desktopForScreen; a test gives a desktop
    // another value to place it in a different activity.
    QString activity = QStringLiteral("current");

private:
    // For the list Wallpaper, org.kde.image, General this gives
    // "Wallpaper/org.kde.image/General/", ready for the key to be added.
    QString group() const { return currentConfigGroup.join(QLatin1Char('/')) + QLatin1Char('/'); }
};

// What the shell gives a script besides the language itself.
class ShellGlobals : public QObject {
    Q_OBJECT
public:
    explicit ShellGlobals(QVariantList desktops) : desktops_(std::move(desktops)) {}
    Q_INVOKABLE QVariantList desktops() const { return desktops_; }
    // The screen's desktop in the current activity, or null.
    Q_INVOKABLE QObject* desktopForScreen(int screen) const
    {
        // The first match in the order of adding wins. With desktop 1 on screen 0 in activity
        // "work" and desktop 4 on screen 0 in "current", a request for screen 0 passes over 1 and
        // returns 4.
        for (const QVariant& item : desktops_) {
            auto* desktop = qobject_cast<FakeDesktop*>(item.value<QObject*>());
            if (desktop->screen == screen && desktop->activity == QLatin1String("current"))
                return desktop;
        }
        return nullptr;
    }
    // Everything printed, run together as the shell hands it back.
    Q_INVOKABLE void print(const QString& text) { printed += text; }
    // Becomes the reply of evaluateScript, which makes a new ShellGlobals for each script, so no
    // output is left from the one before.
    QString printed;

private:
    QVariantList desktops_;
};

// Each D-Bus call runs one script against the desktops added here. QDBusContext lets a slot answer
// with an error in place of its return value.
class FakePlasmaShell : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.PlasmaShell")
public:
    FakeDesktop* add(int id, int screen, QString plugin, std::map<QString, QVariant> config = {})
    {
        // The shell is the desktop's parent, which does three things: desktops() finds it, it
        // moves to the peers' thread together with the shell, and it is deleted with it.
        return new FakeDesktop(id, screen, std::move(plugin), std::move(config), this);
    }
    QList<FakeDesktop*> desktops() const { return findChildren<FakeDesktop*>(); }

    std::mutex mutex; // the test reads what the bus thread wrote
    bool widgetsLocked = false;

public slots:
    QString evaluateScript(const QString& script)
    {
        // Held for the whole script, so a test that takes the lock sees either none or all of the
        // script's changes.
        const std::lock_guard lock(mutex);
        if (widgetsLocked) {
            // The error is the answer to the caller; the empty string returned after it is not
            // sent.
            sendErrorReply(QDBusError::Failed, QStringLiteral("Widgets are locked"));
            return {};
        }
        QVariantList all;
        // Passed as QObject pointers so that the engine wraps them, and a script can then use
        // their properties and invokable methods directly.
        for (FakeDesktop* desktop : desktops())
            all << QVariant::fromValue<QObject*>(desktop);
        ShellGlobals globals(all);
        // A new engine for each call, so variables and functions of one script cannot reach the
        // next.
        QJSEngine engine;
        // The globals live on the stack and have no parent, so the engine would otherwise take
        // ownership and might delete them when it collects garbage. They are declared before the
        // engine and so outlive it.
        QJSEngine::setObjectOwnership(&globals, QJSEngine::CppOwnership);
        engine.globalObject().setProperty(QStringLiteral("shell"), engine.newQObject(&globals));
        // Makes the shell's methods callable as plain global functions, the way the scripts expect
        // them. String() turns numbers and other values into text before they reach the QString
        // parameter.
        engine.evaluate(QStringLiteral("function print(text) { shell.print(String(text)); }\n"
                                       "function desktops() { return shell.desktops(); }\n"
                                       "function desktopForScreen(n) { return shell.desktopForScreen(n); }"));
        // An exception that the script does not catch comes back as an error value. Whatever the
        // script wrote before it stays written.
        const QJSValue result = engine.evaluate(script);
        if (result.isError()) {
            sendErrorReply(QDBusError::Failed, result.toString());
            return {};
        }
        // The caller gets what was printed, not the value of the script's last expression.
        return globals.printed;
    }
};

// xfconf: typed properties by channel; a locked property refuses changes.
class FakeXfconf : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.xfce.Xfconf")
public:
    using Key = std::pair<QString, QString>; // channel, property
    std::map<Key, QVariant> properties;
    // Holds property paths alone, so a locked path is refused in whichever channel it is set.
    std::set<QString> locked;
    std::mutex mutex;

    // For the tests' own checks, on the main thread, hence the lock. It looks only in the
    // xfce4-desktop channel, and a property that is absent gives an invalid QVariant.
    QVariant value(const QString& property)
    {
        const std::lock_guard lock(mutex);
        return properties[{QStringLiteral("xfce4-desktop"), property}];
    }

public slots:
    QDBusVariant GetProperty(const QString& channel, const QString& property)
    {
        const std::lock_guard lock(mutex);
        const auto found = properties.find({channel, property});
        if (found == properties.end()) {
            sendErrorReply(QStringLiteral("org.xfce.Xfconf.Error.PropertyNotFound"),
                           QStringLiteral("Property \"%1\" does not exist on channel \"%2\"").arg(property, channel));
            return {};
        }
        // Wrapped as a D-Bus variant so that the value's own type, such as an integer, travels
        // with it.
        return QDBusVariant(found->second);
    }
    void SetProperty(const QString& channel, const QString& property, const QDBusVariant& value)
    {
        const std::lock_guard lock(mutex);
        if (locked.contains(property)) {
            sendErrorReply(QStringLiteral("org.xfce.Xfconf.Error.PermissionDenied"),
                           QStringLiteral("Permission denied while modifying property \"%1\" on channel \"%2\"")
                               .arg(property, channel));
            return;
        }
        // Stores the value with the type the client sent, unconverted, so a test can see whether
        // an integer came back as an integer.
        properties[{channel, property}] = value.variant();
    }
    // Has two different empty outcomes: a channel that has properties, but none starting with
    // base, gives an empty map, while a channel without a single property gives an error. The map
    // is sorted by property path, so clients always get the same order.
    QVariantMap GetAllProperties(const QString& channel, const QString& base)
    {
        const std::lock_guard lock(mutex);
        QVariantMap all;
        bool channelExists = false;
        for (const auto& [key, value] : properties) {
            // A channel is not registered anywhere; it exists as soon as one property is stored
            // under its name.
            channelExists = channelExists || key.first == channel;
            if (key.first == channel && key.second.startsWith(base))
                all.insert(key.second, value);
        }
        if (!channelExists)
            sendErrorReply(QStringLiteral("org.xfce.Xfconf.Error.ChannelNotFound"),
                           QStringLiteral("Channel \"%1\" does not exist").arg(channel));
        return all;
    }
};

// The peers answer on a thread of their own, as another process would,
// while the service waits for each answer on the main thread.
class DesktopPeers : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping here also skips the test's body, but TearDown still runs, and service is then
        // still null.
        if (!bus.ok())
            GTEST_SKIP() << "dbus-daemon is not available";
        peers.start();
        service = std::make_unique<QDBusConnection>(bus.connect(QStringLiteral("desktop")));
        ASSERT_TRUE(service->isConnected());
        // Besides the quotes and line breaks, the folder's name ends in a backslash, which a
        // script would take as the start of an escape if the path were pasted in as it is.
        base = folder.path() + QStringLiteral("/it's a \"black\"\nfolder\u2028\\");
        // Where the picture is expected below the folder that apply() gives to the file writer;
        // the tests compare the desktops' settings with this path.
        picture = base + QStringLiteral("/Halcyonite/Onboarding/black-wallpaper.png");
    }
    void TearDown() override
    {
        // The order matters: first the objects are taken off the bus so that no new call reaches
        // them, then the thread is stopped and waited for, and only then are the peers deleted.
        // Deleting them earlier could pull an object away from a slot still running on the other
        // thread.
        if (service) {
            service->unregisterObject(QStringLiteral("/PlasmaShell"));
            service->unregisterObject(QStringLiteral("/org/xfce/Xfconf"));
        }
        peers.quit();
        peers.wait();
        plasmaPeer.reset();
        xfconfPeer.reset();
    }

    // The shell with its desktops made (on this thread), before it answers.
    FakePlasmaShell& plasmaShell()
    {
        // Desktops have to be added before publishPlasma(), because Qt does not let a child be
        // created for a parent that lives in another thread.
        plasmaPeer = std::make_unique<FakePlasmaShell>();
        return *plasmaPeer;
    }
    void publishPlasma() { publish(*plasmaPeer, "org.kde.plasmashell", "/PlasmaShell"); }
    // Unlike the Plasma shell, this peer is published while still empty, and the tests fill in its
    // properties afterwards. That needs no lock while no client has called yet, but does once
    // calls and changes alternate.
    FakeXfconf& publishXfconf()
    {
        xfconfPeer = std::make_unique<FakeXfconf>();
        publish(*xfconfPeer, "org.xfce.Xfconf", "/org/xfce/Xfconf");
        return *xfconfPeer;
    }

    static std::string error(const BlackWallpaperResult& result) { return result.error.toStdString(); }
    QString url() const { return QUrl::fromLocalFile(picture).toString(); }

    // Runs the whole service with the given client over a connection of its own, apart from the
    // one the peers answer on. It blocks until the answer is there, which works because the peers
    // run on another thread.
    template <typename Client>
    BlackWallpaperResult apply()
    {
        WallpaperService wallpaper(std::make_unique<Client>(bus.connect(QStringLiteral("halcyonite"))),
                                   WallpaperFileWriter([this] { return std::filesystem::path(base.toStdString()); }));
        return wallpaper.applyBlackWallpaper();
    }

    // Only the fakes: an xfconfd installed here must not answer instead.
    test::PrivateBus bus{test::PrivateBus::Installed::absent};
    QThread peers;
    // The connection the peers are published on. It stays null when SetUp skips the test, which
    // TearDown checks.
    std::unique_ptr<QDBusConnection> service;
    std::unique_ptr<FakePlasmaShell> plasmaPeer;
    std::unique_ptr<FakeXfconf> xfconfPeer;
    QTemporaryDir folder;
    QString base;
    QString picture;

private:
    void publish(QObject& fake, const char* name, const char* path)
    {
        // Has to come before the registration: an object can be moved only from the thread it
        // lives in, and once it is on the bus its slots should already run on the peers' thread.
        fake.moveToThread(&peers);
        ASSERT_TRUE(service->registerObject(QString::fromLatin1(path), &fake, QDBusConnection::ExportAllSlots));
        // The name is claimed last, so a client that finds the service also finds its object.
        ASSERT_TRUE(service->registerService(QString::fromLatin1(name)));
    }
};

TEST_F(DesktopPeers, EveryPlasmaDesktopGetsThePictureAndKeepsItsFillMode)
{
    FakePlasmaShell& shell = plasmaShell();
    FakeDesktop* fit =
        shell.add(1, 0, "org.kde.image", {{imageGroup + "FillMode", 1}, {imageGroup + "Image", "file:///old.png"}});
    // Shows a plain colour but still has a fill mode from an earlier picture. It must change to
    // the image plugin and keep the 6.
    FakeDesktop* colour = shell.add(7, 1, "org.kde.color", {{imageGroup + "FillMode", 6}});
    FakeDesktop* plain = shell.add(9, 0, "org.kde.image"); // another activity, never configured
    publishPlasma();

    const BlackWallpaperResult result = apply<platform::PlasmaWallpaperClient>();
    ASSERT_EQ(result.url, url()) << error(result);

    // The desktops are read directly here, not over the bus, so the lock is needed against the
    // thread that wrote them.
    const std::lock_guard lock(shell.mutex);
    for (FakeDesktop* desktop : {fit, colour, plain}) {
        SCOPED_TRACE(desktop->id);
        EXPECT_EQ(desktop->wallpaperPlugin, "org.kde.image");
        // The setting is a URL, so it is decoded before it is compared; a wrongly escaped quote or
        // line break would give a different path.
        const QString image = desktop->config[imageGroup + "Image"].toString();
        EXPECT_EQ(QUrl(image).toLocalFile(), picture) << "the path arrives intact: " << image.toStdString();
    }
    // Compared as text, because a value that has been through a script may come back as a number
    // or as a string.
    EXPECT_EQ(fit->config[imageGroup + "FillMode"].toString(), "1");
    EXPECT_EQ(colour->config[imageGroup + "FillMode"].toString(), "6");
    EXPECT_FALSE(plain->config.contains(imageGroup + "FillMode")) << "no mode of its own: none written";
}

// The desktops are handled in the order they were added, so the refusal by the second one splits
// the run: the first is already changed and the third is never reached.
TEST_F(DesktopPeers, ALockedPlasmaDesktopEndsTheRunWithItsError)
{
    FakePlasmaShell& shell = plasmaShell();
    FakeDesktop* first = shell.add(1, 0, "org.kde.image");
    shell.add(2, 1, "org.kde.image")->locked = true;
    FakeDesktop* third = shell.add(3, 2, "org.kde.image");
    publishPlasma();

    const BlackWallpaperResult result = apply<platform::PlasmaWallpaperClient>();
    // The text thrown inside the script has to come through the D-Bus error into the result.
    EXPECT_NE(error(result).find("desktop 2 is locked"), std::string::npos) << error(result);
    const std::lock_guard lock(shell.mutex);
    EXPECT_TRUE(first->config.contains(imageGroup + "Image")) << "set before the refusal: kept";
    EXPECT_FALSE(third->config.contains(imageGroup + "Image"));
    // The file is kept although the run failed, since the first desktop now points to it.
    EXPECT_TRUE(QFile::exists(picture));
}

TEST_F(DesktopPeers, APlasmaShellThatRunsNoScriptIsAnError)
{
    // Nothing has been published yet, so the call fails for want of a service, and the message
    // names the missing one.
    EXPECT_TRUE(apply<platform::PlasmaWallpaperClient>().error.contains("org.kde.plasmashell"))
        << "no shell on the bus";
    FakePlasmaShell& shell = plasmaShell();
    shell.add(1, 0, "org.kde.image");
    // Set before publishing, while the shell is still on this thread. The shell now answers, but
    // refuses before it runs any script.
    shell.widgetsLocked = true;
    publishPlasma();
    const BlackWallpaperResult result = apply<platform::PlasmaWallpaperClient>();
    EXPECT_NE(error(result).find("Widgets are locked"), std::string::npos) << error(result);
}

TEST_F(DesktopPeers, ThePlasmaPictureIsTheScreensOwnElseThePrimaryScreensInTheCurrentActivity)
{
    const QString home = base + QStringLiteral("/home.png");
    const QString plain = base + QStringLiteral("/plain path.jpg");
    FakePlasmaShell& shell = plasmaShell();
    // On the primary screen and first in order, but in another activity, so it must be passed over
    // for desktop 4.
    shell.add(1, 0, "org.kde.image", {{imageGroup + "Image", "file:///elsewhere/work.png"}})->activity = "work";
    // Stored fully percent-encoded, so the quotes, line break and separator in the folder's name
    // must all be decoded to give the path back.
    shell.add(4, 0, "org.kde.image", {{imageGroup + "Image", QUrl::fromLocalFile(home).toString(QUrl::FullyEncoded)}});
    shell.add(7, 1, "org.kde.color", {{imageGroup + "Image", "file:///left/over.png"}});
    shell.add(9, 1, "org.kde.image", {{imageGroup + "Image", plain}});
    shell.add(11, 2, "org.kde.slideshow");
    shell.add(12, 2, "org.kde.image", {{imageGroup + "Image", "https://example.com/lake.png"}});
    // A wallpaper package, as Plasma's own default is: its largest size.
    const QString package = base + QStringLiteral("/Next/");
    ASSERT_TRUE(QDir().mkpath(package + "contents/images"));
    // The files are created empty, so a size can only come from the name. 5120x2880 is the largest
    // by number but not the last by name, as "640x480" and "800x600" sort after it as text, and
    // "screenshot" has no size at all.
    for (const char* name : {"1920x1080.png", "5120x2880.png", "640x480.jpg", "screenshot.png", "800x600.png"})
        QFile(package + "contents/images/" + name).open(QIODevice::WriteOnly);
    shell.add(14, 3, "org.kde.image", {{imageGroup + "Image", QUrl::fromLocalFile(package).toString()}});
    ASSERT_TRUE(QDir().mkpath(base + "/Empty/contents/images"));
    // Given as a plain path without a slash at its end, where the package above is a file URL with
    // one; both forms must be recognised as folders.
    shell.add(15, 3, "org.kde.image", {{imageGroup + "Image", base + "/Empty"}});
    publishPlasma();

    platform::PlasmaWallpaperClient client(bus.connect(QStringLiteral("halcyonite")));
    // The strings are desktop ids, not screen numbers: "9" means the desktop with id 9, which is
    // on screen 1. An empty or unknown id falls back to the primary screen, but a known desktop
    // without a usable picture, such as "7", gives none and does not fall back.
    const std::pair<const char*, std::optional<QString>> cases[] = {
        {"", home},           // the primary screen's desktop in the current activity
        {"42", home},         // no such desktop
        {"9", plain},         // a plain path
        {"7", std::nullopt},  // a colour: no picture, whatever the image settings remember
        {"11", std::nullopt}, // a slideshow
        {"12", std::nullopt}, // not a local file
        {"14", QDir::cleanPath(package + "contents/images/5120x2880.png")},
        {"15", std::nullopt}, // a package without pictures
    };
    for (const auto& [screen, expected] : cases) {
        const std::optional<QString> shown = client.desktopPicture(QString::fromLatin1(screen));
        EXPECT_EQ(shown, expected) << "screen \"" << screen << "\" gave " << shown.value_or("(none)").toStdString();
    }
}

TEST_F(DesktopPeers, WithoutAPlasmaShellOrAPrimaryDesktopThereIsNoPicture)
{
    // The same client is asked before and after the shell appears, so it must not hold on to its
    // first failure.
    platform::PlasmaWallpaperClient client(bus.connect(QStringLiteral("halcyonite")));
    EXPECT_FALSE(client.desktopPicture(QString())) << "no shell on the bus";
    FakePlasmaShell& shell = plasmaShell();
    // The only desktop is on screen 1. A request without an id means the primary screen, and
    // another screen's picture must not stand in for it.
    shell.add(3, 1, "org.kde.image", {{imageGroup + "Image", "file:///second.png"}});
    publishPlasma();
    EXPECT_FALSE(client.desktopPicture(QString())) << "no desktop on the primary screen";
}

class XfceDesktop : public DesktopPeers {
protected:
    // Turns "monitorHDMI-1/workspace0" into "/backdrop/screen0/monitorHDMI-1/workspace0"; the
    // tests add the property name, such as "/last-image".
    static QString screen(const char* monitorAndWorkspace)
    {
        return QStringLiteral("/backdrop/screen0/") + QLatin1String(monitorAndWorkspace);
    }
    // Gives the workspace an ordinary earlier picture, so a test can tell a changed workspace from
    // one left alone. It writes without the lock and so belongs before the first client call.
    void addScreen(FakeXfconf& xfconf, const char* monitorAndWorkspace, int style)
    {
        xfconf.properties[{"xfce4-desktop", screen(monitorAndWorkspace) + "/last-image"}] =
            "/usr/share/backgrounds/xfce/xfce-shapes.svg";
        xfconf.properties[{"xfce4-desktop", screen(monitorAndWorkspace) + "/image-style"}] = style;
        xfconf.properties[{"xfce4-desktop", screen(monitorAndWorkspace) + "/color-style"}] = 0;
    }
};

TEST_F(XfceDesktop, EveryMonitorAndWorkspaceGetsThePictureAndKeepsItsStyle)
{
    FakeXfconf& xfconf = publishXfconf();
    addScreen(xfconf, "monitorHDMI-1/workspace0", 5);
    addScreen(xfconf, "monitorHDMI-1/workspace1", 3);
    addScreen(xfconf, "monitoreDP-1/workspace0", 1);
    // Older releases kept one picture list per monitor number: not a screen.
    xfconf.properties[{"xfce4-desktop", "/backdrop/screen0/monitor0/image-path"}] = "/old.png";
    // A property of another channel and another type, so the peer also holds something that is not
    // the desktop's.
    xfconf.properties[{"xfce4-panel", "/panels/panel-1/size"}] = 30u;

    const BlackWallpaperResult result = apply<platform::XfconfWallpaperClient>();
    ASSERT_EQ(result.url, url()) << error(result);
    // Three different styles, so one style written to every workspace would show.
    const std::pair<const char*, int> styles[] = {
        {"monitorHDMI-1/workspace0", 5}, {"monitorHDMI-1/workspace1", 3}, {"monitoreDP-1/workspace0", 1}};
    for (const auto& [where, style] : styles) {
        SCOPED_TRACE(where);
        EXPECT_EQ(xfconf.value(screen(where) + "/last-image").toString(), picture) << "the path arrives intact";
        const QVariant kept = xfconf.value(screen(where) + "/image-style");
        // toInt() alone would also accept the text "5", so the type is checked separately.
        EXPECT_EQ(kept.typeId(), QMetaType::Int) << "the desktop reads an integer";
        EXPECT_EQ(kept.toInt(), style);
    }
    EXPECT_EQ(xfconf.value("/backdrop/screen0/monitor0/image-path").toString(), "/old.png");
}

TEST_F(XfceDesktop, ALockedWorkspaceEndsTheRunWithItsError)
{
    FakeXfconf& xfconf = publishXfconf();
    addScreen(xfconf, "monitorHDMI-1/workspace0", 5);
    addScreen(xfconf, "monitorHDMI-1/workspace1", 3);
    addScreen(xfconf, "monitoreDP-1/workspace0", 1);
    // Only the picture is locked, not the style. The peer hands out properties sorted by path, and
    // capital letters sort before small ones, so the order is HDMI-1 workspace 0, HDMI-1 workspace
    // 1, then eDP-1: one workspace before the refusal and one after it.
    xfconf.locked.insert(screen("monitorHDMI-1/workspace1") + "/last-image");

    const BlackWallpaperResult result = apply<platform::XfconfWallpaperClient>();
    EXPECT_NE(error(result).find("Permission denied while modifying property"), std::string::npos) << error(result);
    EXPECT_EQ(xfconf.value(screen("monitorHDMI-1/workspace0") + "/last-image").toString(), picture)
        << "set before: kept";
    // Never reached, so it still has the picture that addScreen gave it.
    EXPECT_NE(xfconf.value(screen("monitoreDP-1/workspace0") + "/last-image").toString(), picture);
}

// Goes through three stages, each with its own message: no service on the bus, a service without
// the desktop channel, and a channel that holds no picture.
TEST_F(XfceDesktop, NoDesktopPictureToReplaceIsAnError)
{
    EXPECT_TRUE(apply<platform::XfconfWallpaperClient>().error.contains("org.xfce.Xfconf")) << "no xfconf on the bus";
    FakeXfconf& xfconf = publishXfconf();
    EXPECT_TRUE(apply<platform::XfconfWallpaperClient>().error.contains("xfce4-desktop")) << "no desktop channel";
    // One unrelated property is enough to make the channel exist, so the error for a missing
    // channel no longer applies.
    xfconf.properties[{"xfce4-desktop", "/desktop-icons/style"}] = 2;
    EXPECT_TRUE(apply<platform::XfconfWallpaperClient>().error.contains("xfdesktop"))
        << "a desktop channel without pictures";
}

TEST_F(XfceDesktop, ThePictureIsTheMonitorsOwnElseThePrimaryMonitorsElseTheFirstShown)
{
    FakeXfconf& xfconf = publishXfconf();
    // These helpers take the lock because this test changes properties between client calls, when
    // the peer's thread may be using the map.
    const auto show = [&](const QString& where, const QString& path, int style) {
        const std::lock_guard lock(xfconf.mutex);
        xfconf.properties[{"xfce4-desktop", where + "/last-image"}] = path;
        xfconf.properties[{"xfce4-desktop", where + "/image-style"}] = style;
    };
    const auto set = [&](const QString& property, const QVariant& value) {
        const std::lock_guard lock(xfconf.mutex);
        xfconf.properties[{"xfce4-desktop", property}] = value;
    };
    // DP-1 sorts before HDMI-1, so its picture is the first one shown and the expected fallback in
    // the checks below.
    show(screen("monitorDP-1/workspace0"), "/pictures/dp.png", 5);
    show(screen("monitorHDMI-1/workspace0"), "/pictures/colour-only.png", 0);
    show(screen("monitorHDMI-1/workspace1"), "/pictures/hdmi-1.png", 3);
    platform::XfconfWallpaperClient client(bus.connect(QStringLiteral("halcyonite")));

    EXPECT_EQ(client.desktopPicture(screen("monitorHDMI-1/workspace1")), "/pictures/hdmi-1.png");
    EXPECT_EQ(client.desktopPicture(screen("monitorHDMI-1/workspace0")), "/pictures/dp.png")
        << "style 0 shows the colour: the first picture shown instead";
    // This path names no monitor with a workspace, so the request falls through to the first
    // picture shown.
    EXPECT_EQ(client.desktopPicture("/backdrop/screen0/monitor0/image-path"), "/pictures/dp.png");

    // The primary monitor, on the workspace the desktop shows; the picture's
    // path arrives intact.
    const QString primary = QGuiApplication::primaryScreen()->name();
    ASSERT_FALSE(primary.isEmpty());
    // Workspaces 0 and 2 of the primary monitor get different pictures, so each answer below tells
    // which workspace the client chose.
    show(platform::XfconfWallpaperClient::screenFor(primary, 0), picture, 1);
    show(platform::XfconfWallpaperClient::screenFor(primary, 2), "/pictures/third workspace.png", 1);
    // Neither single-workspace setting is stored yet, so this checks the defaults: one picture for
    // all, taken from workspace 0.
    EXPECT_EQ(client.desktopPicture(QString()), picture) << "one picture for every workspace by default";
    set("/backdrop/single-workspace-number", 2);
    EXPECT_EQ(client.desktopPicture(QString()), "/pictures/third workspace.png");

    // Per-workspace pictures: the window manager's current workspace.
    set("/backdrop/single-workspace-mode", false);
    // Without an X server the window manager's workspace cannot be played, so the test ends here
    // and the checks above still count.
    test::XServer x;
    if (!x)
        return;
    x.setRootCardinal("_NET_CURRENT_DESKTOP", 2);
    EXPECT_EQ(client.desktopPicture(QString()), "/pictures/third workspace.png");
    // This is the telling check: the single workspace number is still 2, so only a client that
    // reads the window manager's value gives the picture of workspace 0.
    x.setRootCardinal("_NET_CURRENT_DESKTOP", 0);
    EXPECT_EQ(client.desktopPicture(QString()), picture);
    x.setRootCardinal("_NET_CURRENT_DESKTOP", std::nullopt);
}

TEST_F(XfceDesktop, WithoutXfconfOrAnyPictureThereIsNone)
{
    platform::XfconfWallpaperClient client(bus.connect(QStringLiteral("halcyonite")));
    EXPECT_FALSE(client.desktopPicture(QString())) << "no xfconf on the bus";
    FakeXfconf& xfconf = publishXfconf();
    // Style 0 shows the colour alone, so the stored last-image path must not be taken for a
    // picture on show.
    addScreen(xfconf, "monitorHDMI-1/workspace0", 0);
    EXPECT_FALSE(client.desktopPicture(QString())) << "colours only";
}

} // namespace
} // namespace halcyonite

#include "wallpaper_service_desktops_test.moc"
