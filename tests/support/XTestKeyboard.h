#pragma once
// Real key presses on the test X server through the XTEST extension, so the
// server itself routes them: to a passive grab, to the focused window, with
// the lock modifiers it keeps.
//
// Key codes are those of the server's evdev keymap (Linux input code + 8).

#include "platform/X11Connection.h"
#include "support/ProcessEventsUntil.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>

namespace halcyonite::test {

class XTestKeyboard {
public:
    static constexpr std::uint8_t leftCtrl = 37;
    static constexpr std::uint8_t leftAlt = 64;
    static constexpr std::uint8_t leftShift = 50;
    static constexpr std::uint8_t leftSuper = 133;
    static constexpr std::uint8_t capsLock = 66;
    static constexpr std::uint8_t numLock = 77;

    // None without a display.
    static std::unique_ptr<XTestKeyboard> open()
    {
        auto x = platform::X11Connection::open();
        if (!x)
            return nullptr;
        return std::unique_ptr<XTestKeyboard>(new XTestKeyboard(std::move(x)));
    }

    platform::X11Connection& connection() { return *x_; }

    void press(std::uint8_t key) { fake(XCB_KEY_PRESS, key); }
    void release(std::uint8_t key) { fake(XCB_KEY_RELEASE, key); }
    void tap(std::uint8_t key)
    {
        press(key);
        release(key);
    }
    // The modifiers held down in order, the key pressed and released, the
    // modifiers let go in reverse.
    void chord(std::initializer_list<std::uint8_t> modifiers, std::uint8_t key)
    {
        for (const auto modifier : modifiers)
            press(modifier);
        tap(key);
        for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it)
            release(*it);
        sync();
    }

    // Waits until the server has handled every fake event sent so far.
    void sync() { std::free(xcb_get_input_focus_reply(x_->raw(), xcb_get_input_focus(x_->raw()), nullptr)); }

    // The server's lock modifiers now (Lock, Mod2 and the rest of the state).
    std::uint16_t modifierState()
    {
        platform::XcbReply<xcb_query_pointer_reply_t> reply(
            xcb_query_pointer_reply(x_->raw(), xcb_query_pointer(x_->raw(), x_->root()), nullptr));
        return reply ? reply->mask : 0;
    }

    // A grab of key and modifiers on the root by this connection, as another
    // program would hold it; false when the server refuses it.
    bool grab(std::uint8_t key, std::uint16_t modifiers)
    {
        const auto cookie =
            xcb_grab_key_checked(x_->raw(), 0, x_->root(), modifiers, key, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        xcb_generic_error_t* error = xcb_request_check(x_->raw(), cookie);
        std::free(error);
        return error == nullptr;
    }
    void ungrab(std::uint8_t key, std::uint16_t modifiers)
    {
        xcb_ungrab_key(x_->raw(), key, x_->root(), modifiers);
        sync();
    }

private:
    explicit XTestKeyboard(std::shared_ptr<platform::X11Connection> x) : x_(std::move(x)) {}

    void fake(std::uint8_t type, std::uint8_t key)
    {
        xcb_test_fake_input(x_->raw(), type, key, XCB_CURRENT_TIME, x_->root(), 0, 0, 0);
        xcb_flush(x_->raw());
    }

    std::shared_ptr<platform::X11Connection> x_;
};

} // namespace halcyonite::test
