// A display layout changed on the X server reaches the screen list at once,
// with no poll: a monitor set or removed by hand (xrandr --setmonitor), which
// sends no RandR event, only the root's configure notice. The list's own
// connection counts it as a layout change, and the list says so. What the
// server sends every client (a new keyboard mapping) is no layout change.
// Runs on an X server of its own (two screens, 1280 x 720 and 1024 x 768): no
// other test may meet the monitor it sets or the mapping it rewrites.
#include "platform/X11QtPlatform.h"

#include "platform/SystemScreenList.h"
#include "platform/X11Connection.h"

#include <QProcess>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

using namespace halcyonite;
using platform::SystemScreenList;

namespace {

bool xrandr(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xrandr"), arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Writes one key's symbols back as they are: every client hears of a new
// keyboard mapping.
void rewriteKeyboardMapping()
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const xcb_keycode_t key = xcb_get_setup(c)->max_keycode;
    auto* reply = xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, key, 1), nullptr);
    if (reply) {
        xcb_change_keyboard_mapping(c, 1, key, reply->keysyms_per_keycode, xcb_get_keyboard_mapping_keysyms(reply));
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
    std::free(reply);
    xcb_disconnect(c);
}

// A screen list on its own connection, counting what it says.
class ScreenLayoutEvents : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!halcyonite::testing::onX11())
            GTEST_SKIP() << "needs an X server (DISPLAY)";
        ASSERT_TRUE(connection);
        list = std::make_unique<SystemScreenList>(connection);
        QObject::connect(list.get(), &platform::ScreenList::screensChanged, [this] { ++changes; });
    }

    std::shared_ptr<platform::X11Connection> connection = platform::X11Connection::open();
    std::unique_ptr<SystemScreenList> list;
    int changes = 0;
};

} // namespace

TEST_F(ScreenLayoutEvents, ANewKeyboardMappingIsNoLayoutChange)
{
    list->screens();
    halcyonite::testing::waitUntil([] { return false; }, 200);
    const int seen = changes;
    const std::uint64_t layoutChanges = connection->layoutChangeCount();

    rewriteKeyboardMapping();
    halcyonite::testing::waitUntil([] { return false; }, 500);
    EXPECT_EQ(connection->layoutChangeCount(), layoutChanges);
    EXPECT_EQ(changes, seen) << "a keyboard mapping taken for a new display layout";
}

TEST_F(ScreenLayoutEvents, AMonitorSetOrRemovedByHandIsNoticedAtOnce)
{
    const auto before = list->screens();
    ASSERT_FALSE(before.empty());
    halcyonite::testing::waitUntil([] { return false; }, 200);
    ASSERT_EQ(changes, 0) << "nothing changed yet";

    struct Step {
        const char* what;
        QStringList arguments;
        std::size_t screens;
    };
    // A primary monitor half as high at the first screen's corner.
    const std::vector<Step> steps{
        {"set", {"--setmonitor", "*half", "640/1x360/1+0+0", "none"}, before.size() + 1},
        {"removed", {"--delmonitor", "half"}, before.size()},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const int seen = changes;
        const std::uint64_t layoutChanges = connection->layoutChangeCount();
        ASSERT_TRUE(xrandr(step.arguments));
        // The list's connection and Qt's each hear of it in their own time:
        // the list says so for the first, and again for Qt's new screens.
        EXPECT_TRUE(halcyonite::testing::waitUntil(
            [&] { return changes > seen && list->screens().size() == step.screens; }, 5000))
            << "not noticed: " << changes - seen << " changes, " << list->screens().size() << " screens";
        EXPECT_GT(connection->layoutChangeCount(), layoutChanges) << "not a layout change on the connection";
    }
    const auto after = list->screens();
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].displayID, before[i].displayID) << i;
        EXPECT_EQ(after[i].frame, before[i].frame) << i;
    }
}
