// The tray icon in a real status area: the test owns the status-area
// selection of the test X server's first screen, as a panel's notification
// area does, and takes in the icon window Qt asks it to dock. Clicks reach
// Qt's own tray window.

#include "app/TrayIcon.h"
#include "app/TrayIconVisibility.h"
#include "app/TrayMenu.h"
#include "SettingsStoreOnFile.h"
#include "app/XServerPeer.h"

#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTest>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <vector>

namespace halcyonite {
namespace {

// A notification area holding the first screen's selection
// "_NET_SYSTEM_TRAY_S0": it announces itself on the root window and maps
// every icon that asks to dock inside its own window at the top left.
class StatusArea {
public:
    StatusArea()
    {
        if (!server_)
            return;
        xcb_connection_t* c = server_.connection();
        root_ = server_.firstRoot();
        opcode_ = server_.atom("_NET_SYSTEM_TRAY_OPCODE");
        const xcb_atom_t selection = server_.atom("_NET_SYSTEM_TRAY_S0");
        window_ = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window_, root_, 0, 0, 64, 64, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_map_window(c, window_);
        xcb_set_selection_owner(c, window_, selection, XCB_CURRENT_TIME);

        xcb_client_message_event_t manager = {};
        manager.response_type = XCB_CLIENT_MESSAGE;
        manager.format = 32;
        manager.window = root_;
        manager.type = server_.atom("MANAGER");
        manager.data.data32[0] = XCB_CURRENT_TIME;
        manager.data.data32[1] = selection;
        manager.data.data32[2] = window_;
        xcb_send_event(c, 0, root_, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&manager));
        xcb_flush(c);
    }
    ~StatusArea()
    {
        if (!window_)
            return;
        // The icons are other programs' windows (any Qt program on the test
        // server may dock while this area is up): they go back to the root
        // rather than down with the area.
        for (const xcb_window_t icon : icons_)
            xcb_reparent_window(server_.connection(), icon, root_, 0, 0);
        xcb_destroy_window(server_.connection(), window_);
        xcb_flush(server_.connection());
    }
    explicit operator bool() const { return window_ != 0; }

    // Takes in the icons that asked to dock since the last call; how many
    // are docked in all.
    int serveDockRequests()
    {
        xcb_connection_t* c = server_.connection();
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
                constexpr std::uint32_t requestDock = 0;
                if (message->type == opcode_ && message->data.data32[1] == requestDock) {
                    const xcb_window_t icon = message->data.data32[2];
                    // Kept by the server should this connection end first.
                    xcb_change_save_set(c, XCB_SET_MODE_INSERT, icon);
                    xcb_reparent_window(c, icon, window_, 0, 0);
                    xcb_map_window(c, icon);
                    icons_.push_back(icon);
                }
            }
            std::free(event);
        }
        xcb_flush(c);
        return int(icons_.size());
    }

private:
    test::XServer server_;
    xcb_window_t root_ = 0;
    xcb_window_t window_ = 0;
    xcb_atom_t opcode_ = XCB_ATOM_NONE;
    std::vector<xcb_window_t> icons_;
};

// Qt's own window for the icon, once the status area has taken it in.
QWidget* trayWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qstrcmp(widget->metaObject()->className(), "QSystemTrayIconSys") == 0 && widget->isVisible())
            return widget;
    return nullptr;
}

using TrayIconClickTest = test::SettingsStoreOnFile;

// The status areas of X desktops open an icon's menu on a right click and
// hand a left click to the application: both open the tray menu, once.
TEST_F(TrayIconClickTest, ALeftClickOpensTheMenuAsARightClickDoes)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs Qt on X";
    StatusArea area;
    ASSERT_TRUE(area) << "no test X server";
    ASSERT_TRUE(QTest::qWaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 5000));

    auto store = makeStore();
    TrayIconVisibility binding(*defaults, *store);
    const auto none = [] {};
    TrayIcon icon(binding, TrayMenu(*store, none, none, none, none, none));
    ASSERT_TRUE(QTest::qWaitFor([&] { return area.serveDockRequests() > 0 && trayWindow(); }, 5000))
        << "the icon never docked";
    QMenu* menu = icon.trayIcon().contextMenu();
    ASSERT_NE(menu, nullptr);

    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        SCOPED_TRACE(button == Qt::LeftButton ? "left" : "right");
        QTest::mouseClick(trayWindow(), button, {}, QPoint(4, 4));
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 3000)) << "the menu did not open";
        EXPECT_EQ(QApplication::activePopupWidget(), menu) << "another popup opened instead";
        EXPECT_EQ(menu->actions().front()->text(), "Pause");
        menu->hide();
        QTest::qWait(50);
    }
}

// Started at login, the application may come before the desktop's panel:
// the icon docks when the status area starts.
TEST_F(TrayIconClickTest, AStatusAreaThatStartsLaterStillGetsTheIcon)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs Qt on X";
    auto store = makeStore();
    TrayIconVisibility binding(*defaults, *store);
    const auto none = [] {};
    TrayIcon icon(binding, TrayMenu(*store, none, none, none, none, none));
    QTest::qWait(200);
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable()) << "a status area was already up";

    StatusArea area;
    ASSERT_TRUE(area) << "no test X server";
    EXPECT_TRUE(QTest::qWaitFor([&] { return area.serveDockRequests() > 0 && trayWindow(); }, 5000))
        << "the icon never docked";
}

} // namespace
} // namespace halcyonite
