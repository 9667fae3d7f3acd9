#include "platform/HotKey.h"

#include "platform/ShortcutKeys.h"
#include "platform/X11Connection.h"

#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <cstdlib>

namespace halcyonite::platform {

namespace {

// The lock modifiers a user may have on while pressing the shortcut.
constexpr std::uint16_t lockVariants[] = {
    0,
    ShortcutKeys::xLockMask,
    ShortcutKeys::xMod2Mask,
    ShortcutKeys::xLockMask | ShortcutKeys::xMod2Mask,
};
constexpr std::uint16_t lockBits = ShortcutKeys::xLockMask | ShortcutKeys::xMod2Mask;

} // namespace

HotKey::HotKey(QObject* parent) : HotKey(std::string{}, parent) {}

HotKey::HotKey(const std::string& displayName, QObject* parent) : QObject(parent), x_(X11Connection::open(displayName))
{
    if (!x_)
        return;
    notifier_ = new QSocketNotifier(xcb_get_file_descriptor(x_->raw()), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &HotKey::readEvents);
}

HotKey::~HotKey()
{
    release();
}

HotKey::GrabResult HotKey::grab(std::uint8_t xKeyCode, std::uint16_t xModifiers)
{
    release();
    if (!x_ || x_->isBroken())
        return GrabResult::unavailable;
    xcb_connection_t* c = x_->raw();
    GrabResult result = GrabResult::grabbed;
    for (const std::uint16_t lock : lockVariants) {
        const std::uint16_t modifiers = std::uint16_t(xModifiers | lock);
        const xcb_void_cookie_t cookie =
            xcb_grab_key_checked(c, 0, x_->root(), modifiers, xKeyCode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        if (xcb_generic_error_t* error = xcb_request_check(c, cookie)) {
            result = error->error_code == XCB_ACCESS ? GrabResult::taken : GrabResult::refused;
            std::free(error);
            break;
        }
        grabbed_.push_back({xKeyCode, modifiers});
    }
    if (result != GrabResult::grabbed) {
        // Half a grab would answer with Caps Lock on and not without it.
        ungrabAll();
        return result;
    }
    keyCode_ = xKeyCode;
    modifiers_ = xModifiers;
    // Waiting for the replies may have read events off the socket into xcb's
    // queue, where the notifier never sees them.
    QMetaObject::invokeMethod(this, &HotKey::readEvents, Qt::QueuedConnection);
    return result;
}

void HotKey::release()
{
    ungrabAll();
}

void HotKey::ungrabAll()
{
    if (grabbed_.empty())
        return;
    if (x_ && !x_->isBroken()) {
        for (const Grab& grab : grabbed_)
            xcb_ungrab_key(x_->raw(), grab.keyCode, x_->root(), grab.modifiers);
        xcb_flush(x_->raw());
    }
    grabbed_.clear();
}

void HotKey::readEvents()
{
    if (x_->isBroken()) {
        notifier_->setEnabled(false);
        return;
    }
    int presses = 0;
    while (xcb_generic_event_t* event = xcb_poll_for_event(x_->raw())) {
        const std::uint8_t type = event->response_type & 0x7f;
        if (type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE) {
            const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
            if (!isGrabbed() || key->detail != keyCode_) {
                // Another key while the grab holds the keyboard: not ours.
            } else if (type == XCB_KEY_RELEASE) {
                // The modifiers may already be up; the key alone counts.
                lastReleaseTime_ = key->time;
            } else if ((key->state & ~lockBits & 0xFF) == modifiers_ && key->time != lastReleaseTime_) {
                ++presses;
            }
        }
        std::free(event);
    }
    for (int i = 0; i < presses; ++i)
        emit pressed();
}

} // namespace halcyonite::platform
