#pragma once
// Plays the window manager on a real X server for tests: creates real client
// windows with their _NET_WM_PID, and publishes _NET_CLIENT_LIST_STACKING and
// _NET_ACTIVE_WINDOW on the root, as a window manager would.
//
// An X server resets when its last client leaves and refuses connections
// meanwhile, so a suite should hold one connection (keepServerUp) for its
// whole run, as the application's own connection does.

#include "platform/X11Connection.h"

#include <QRect>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace halcyonite::testing {

class X11TestDesktop {
public:
    // The display named by $DISPLAY, on the given X screen.
    static std::string displayOnScreen(int screen)
    {
        std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
        if (const auto colon = display.rfind(':'); colon != std::string::npos)
            if (const auto dot = display.find('.', colon); dot != std::string::npos)
                display.erase(dot);
        return display + "." + std::to_string(screen);
    }

    static std::shared_ptr<platform::X11Connection> keepServerUp()
    {
        return std::getenv("DISPLAY") ? platform::X11Connection::open() : nullptr;
    }

    // No desktop when the server has no such screen.
    static std::unique_ptr<X11TestDesktop> open(int screen)
    {
        auto connection = platform::X11Connection::open(displayOnScreen(screen));
        if (!connection || connection->screenNumber() != screen)
            return nullptr;
        return std::unique_ptr<X11TestDesktop>(new X11TestDesktop(std::move(connection)));
    }

    ~X11TestDesktop()
    {
        clear();
        xcb_delete_property(c_, x_->root(), x_->atom("_NET_CLIENT_LIST_STACKING"));
        xcb_delete_property(c_, x_->root(), x_->atom("_NET_ACTIVE_WINDOW"));
        sync();
    }

    platform::X11Connection& connection() { return *x_; }

    void sync() { std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }

    void set32(xcb_window_t w, const char* property, xcb_atom_t type, std::vector<std::uint32_t> values)
    {
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, x_->atom(property), type, 32, std::uint32_t(values.size()),
                            values.data());
    }

    // A top-level client window owned by pid, in root coordinates.
    xcb_window_t createWindow(QRect rect, std::uint32_t pid, bool map = true)
    {
        const xcb_window_t w = xcb_generate_id(c_);
        const std::uint32_t overrideRedirect = 1; // stays where it is put
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, w, x_->root(), std::int16_t(rect.x()), std::int16_t(rect.y()),
                          std::uint16_t(rect.width()), std::uint16_t(rect.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
        set32(w, "_NET_WM_PID", XCB_ATOM_CARDINAL, {pid});
        if (map)
            xcb_map_window(c_, w);
        windows_.push_back(w);
        return w;
    }

    void map(xcb_window_t w, bool mapped)
    {
        mapped ? xcb_map_window(c_, w) : xcb_unmap_window(c_, w);
        sync();
    }

    void moveTo(xcb_window_t w, QPoint topLeft)
    {
        const std::uint32_t values[] = {static_cast<std::uint32_t>(topLeft.x()),
                                        static_cast<std::uint32_t>(topLeft.y())};
        xcb_configure_window(c_, w, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
        sync();
    }

    // A client's own opacity (_NET_WM_WINDOW_OPACITY), 0 ... 1.
    void setOpacity(xcb_window_t w, double alpha)
    {
        set32(w, "_NET_WM_WINDOW_OPACITY", XCB_ATOM_CARDINAL, {static_cast<std::uint32_t>(alpha * 0xFFFFFFFFu)});
        sync();
    }

    // Bottom to top, as a window manager publishes it; the active window's
    // owner is the frontmost application.
    void publish(const std::vector<xcb_window_t>& stacking, xcb_window_t active)
    {
        set32(x_->root(), "_NET_CLIENT_LIST_STACKING", XCB_ATOM_WINDOW, stacking);
        set32(x_->root(), "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW, {active});
        sync();
    }

    void clear()
    {
        for (xcb_window_t w : windows_)
            xcb_destroy_window(c_, w);
        windows_.clear();
        sync();
    }

private:
    explicit X11TestDesktop(std::shared_ptr<platform::X11Connection> x) : x_(std::move(x)), c_(x_->raw()) {}

    std::shared_ptr<platform::X11Connection> x_;
    xcb_connection_t* c_;
    std::vector<xcb_window_t> windows_;
};

// A suite run on every X screen, the parameter (INSTANTIATE_TEST_SUITE_P(
// EveryScreen, Suite, ::testing::Values(0, 1))): the server is kept up for
// the whole suite, and each test has the desktop on its screen and the
// engine's own connection to that screen. It skips without a server or
// without such a screen; a subclass's SetUp calls this one first and
// returns when IsSkipped().
class X11ScreenTest : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite() { keepAlive_ = X11TestDesktop::keepServerUp(); }
    static void TearDownTestSuite() { keepAlive_.reset(); }

    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs an X server (DISPLAY)";
        desktop_ = X11TestDesktop::open(GetParam());
        engine_ = platform::X11Connection::open(X11TestDesktop::displayOnScreen(GetParam()));
        if (!desktop_ || !engine_)
            GTEST_SKIP() << "the server has no screen " << GetParam();
    }

    static inline std::shared_ptr<platform::X11Connection> keepAlive_;
    std::unique_ptr<X11TestDesktop> desktop_;
    std::shared_ptr<platform::X11Connection> engine_;
};

} // namespace halcyonite::testing
