#include "platform/PointerMotionEvents.h"

#include "platform/X11Connection.h"

#include <xcb/xinput.h>

#include <cstdlib>

namespace halcyonite::platform {

namespace {

// One device selection as the request carries it: the header, then its mask.
struct MotionMask {
    xcb_input_event_mask_t head;
    std::uint32_t bits;
};

} // namespace

std::unique_ptr<PointerMotionEvents> PointerMotionEvents::open(const std::string& displayName)
{
    xcb_connection_t* connection = connectToServer(displayName);
    if (!connection)
        return nullptr;
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_input_id);
    // Raw events reach a client of version 2.0 only while nothing grabs the
    // pointer; from 2.1 on always.
    xcb_input_xi_query_version_reply_t* version = extension && extension->present
        ? xcb_input_xi_query_version_reply(connection, xcb_input_xi_query_version(connection, 2, 2), nullptr)
        : nullptr;
    const bool usable = version && version->major_version >= 2;
    std::free(version);
    if (!usable) {
        xcb_disconnect(connection);
        return nullptr;
    }
    return std::unique_ptr<PointerMotionEvents>(new PointerMotionEvents(connection, extension->major_opcode));
}

PointerMotionEvents::PointerMotionEvents(xcb_connection_t* connection, std::uint8_t extension)
    : connection_(connection), extension_(extension)
{
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(connection_)); it.rem; xcb_screen_next(&it))
        roots_.push_back(it.data->root);
    readable_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection_), QSocketNotifier::Read);
    connect(readable_.get(), &QSocketNotifier::activated, this, &PointerMotionEvents::takeEvents);
}

PointerMotionEvents::~PointerMotionEvents()
{
    readable_.reset();
    xcb_disconnect(connection_);
}

void PointerMotionEvents::arm()
{
    {
        const std::lock_guard lock(lock_);
        armed_ = true;
        selectMotion(true);
    }
    // A reply to a later request: the selection is in effect once it comes.
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    // Events read while waiting for it leave the socket with nothing to
    // say: they are taken here.
    takeEvents();
}

bool PointerMotionEvents::isArmed() const
{
    const std::lock_guard lock(lock_);
    return armed_;
}

void PointerMotionEvents::selectMotion(bool on)
{
    constexpr auto motion =
        static_cast<std::uint32_t>(XCB_INPUT_XI_EVENT_MASK_RAW_MOTION | XCB_INPUT_XI_EVENT_MASK_MOTION);
    const MotionMask mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, on ? motion : 0u};
    for (const xcb_window_t root : roots_)
        xcb_input_xi_select_events(connection_, root, 1, &mask.head);
    xcb_flush(connection_);
}

void PointerMotionEvents::takeEvents()
{
    bool moved = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        if ((event->response_type & 0x7f) == XCB_GE_GENERIC) {
            const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
            moved = moved
                || (generic->extension == extension_
                    && (generic->event_type == XCB_INPUT_RAW_MOTION || generic->event_type == XCB_INPUT_MOTION));
        }
        std::free(event);
    }
    if (!moved)
        return;
    {
        // Motion that came in after an arm() was answered counts for it;
        // events still on their way once the selection is off are dropped.
        const std::lock_guard lock(lock_);
        if (!armed_)
            return;
        armed_ = false;
        selectMotion(false);
    }
    emit pointerMoved();
}

} // namespace halcyonite::platform
