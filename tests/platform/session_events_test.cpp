// The workspace's events from their real sources: a change of the current
// desktop on the test X server's root, and logind's and the screensaver's
// signals on a D-Bus bus of the test's own. Signals from a client that does
// not own the service's name are not believed.
#include "platform/X11QtPlatform.h"

#include "platform/SessionEvents.h"
#include "platform/X11Connection.h"
#include "support/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace halcyonite;
using halcyonite::test::PrivateBus;
using halcyonite::testing::waitUntil;
using platform::SessionEvents;

namespace {

bool emitSignal(QDBusConnection& bus, const char* path, const char* interface, const char* name, bool value)
{
    QDBusMessage message = QDBusMessage::createSignal(QString::fromLatin1(path), QString::fromLatin1(interface),
                                                      QString::fromLatin1(name));
    message << value;
    return bus.send(message);
}

} // namespace

TEST(SessionEvents, ReportsSleepAndScreenSleepFromTheirServicesOnly)
{
    PrivateBus bus;
    if (!bus.ok())
        GTEST_SKIP() << "no dbus-daemon";
    QDBusConnection listener = bus.connect(QStringLiteral("workspace"));
    QDBusConnection impostor = bus.connect(QStringLiteral("impostor"));
    QDBusConnection services = bus.connect(QStringLiteral("services"));
    ASSERT_TRUE(listener.isConnected() && impostor.isConnected() && services.isConnected());

    SessionEvents workspace(nullptr, listener, listener);
    QSignalSpy willSleep(&workspace, &SessionEvents::willSleep);
    QSignalSpy didWake(&workspace, &SessionEvents::didWake);
    QSignalSpy screensSleep(&workspace, &SessionEvents::screensDidSleep);
    QSignalSpy screensWake(&workspace, &SessionEvents::screensDidWake);

    // Nobody owns the names yet: a signal from anyone is not logind's.
    emitSignal(impostor, SessionEvents::logindPath, SessionEvents::logindInterface, "PrepareForSleep", true);
    halcyonite::testing::spin(200);
    EXPECT_EQ(willSleep.count(), 0);

    ASSERT_TRUE(services.registerService(QString::fromLatin1(SessionEvents::logindService)));
    ASSERT_TRUE(services.registerService(QStringLiteral("org.gnome.ScreenSaver")));
    halcyonite::testing::spin(100);
    emitSignal(impostor, SessionEvents::logindPath, SessionEvents::logindInterface, "PrepareForSleep", true);
    halcyonite::testing::spin(200);
    EXPECT_EQ(willSleep.count(), 0) << "only the name's owner speaks for logind";

    emitSignal(services, SessionEvents::logindPath, SessionEvents::logindInterface, "PrepareForSleep", true);
    EXPECT_TRUE(waitUntil([&] { return willSleep.count() == 1; }));
    emitSignal(services, SessionEvents::logindPath, SessionEvents::logindInterface, "PrepareForSleep", false);
    EXPECT_TRUE(waitUntil([&] { return didWake.count() == 1; }));
    emitSignal(services, "/org/gnome/ScreenSaver", "org.gnome.ScreenSaver", "ActiveChanged", true);
    EXPECT_TRUE(waitUntil([&] { return screensSleep.count() == 1; }));
    emitSignal(services, "/org/gnome/ScreenSaver", "org.gnome.ScreenSaver", "ActiveChanged", false);
    EXPECT_TRUE(waitUntil([&] { return screensWake.count() == 1; }));
    EXPECT_EQ(willSleep.count(), 1);
}

TEST(SessionEvents, WithoutItsServicesItStaysSilent)
{
    SessionEvents workspace(nullptr, std::nullopt, std::nullopt);
    QSignalSpy anything(&workspace, &SessionEvents::activeSpaceChanged);
    halcyonite::testing::spin(50);
    EXPECT_EQ(anything.count(), 0);
}

TEST(SessionEvents, ReportsAChangeOfTheCurrentDesktop)
{
    auto x = platform::X11Connection::open();
    if (!x || !halcyonite::testing::onX11())
        GTEST_SKIP() << "needs an X server (DISPLAY)";
    SessionEvents workspace(platform::X11Connection::open(), std::nullopt, std::nullopt);
    QSignalSpy changed(&workspace, &SessionEvents::activeSpaceChanged);

    const xcb_atom_t current = x->atom("_NET_CURRENT_DESKTOP");
    for (const std::uint32_t desktop : {1u, 0u}) {
        xcb_change_property(x->raw(), XCB_PROP_MODE_REPLACE, x->root(), current, XCB_ATOM_CARDINAL, 32, 1, &desktop);
        xcb_flush(x->raw());
        const int before = changed.count();
        EXPECT_TRUE(waitUntil([&] { return changed.count() == before + 1; }));
    }
    // Another root property is not a change of workspace.
    const xcb_atom_t other = x->atom("_HALCYONITE_TEST_PROPERTY");
    const std::uint32_t value = 5;
    xcb_change_property(x->raw(), XCB_PROP_MODE_REPLACE, x->root(), other, XCB_ATOM_CARDINAL, 32, 1, &value);
    xcb_flush(x->raw());
    const int before = changed.count();
    halcyonite::testing::spin(200);
    EXPECT_EQ(changed.count(), before);
    xcb_delete_property(x->raw(), x->root(), current);
    xcb_delete_property(x->raw(), x->root(), other);
    xcb_flush(x->raw());
}
