#include "platform/WindowStackEvents.h"

#include <cstdlib>

namespace halcyonite::platform {

namespace {

xcb_atom_t internAtom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::char_traits<char>::length(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : XCB_ATOM_NONE;
    std::free(reply);
    return atom;
}

} // namespace

std::unique_ptr<WindowStackEvents> WindowStackEvents::open(const std::string& displayName)
{
    const char* name = displayName.empty() ? nullptr : displayName.c_str();
    if (!name && !std::getenv("DISPLAY"))
        return nullptr;
    xcb_connection_t* connection = xcb_connect(name, nullptr);
    if (!connection || xcb_connection_has_error(connection)) {
        if (connection)
            xcb_disconnect(connection);
        return nullptr;
    }
    return std::unique_ptr<WindowStackEvents>(new WindowStackEvents(connection));
}

WindowStackEvents::WindowStackEvents(xcb_connection_t* connection) : connection_(connection)
{
    for (const char* name : {"_NET_CLIENT_LIST_STACKING", "_NET_CLIENT_LIST", "_NET_ACTIVE_WINDOW"})
        lists_.push_back(internAtom(connection_, name));
    const std::uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(connection_)); it.rem; xcb_screen_next(&it))
        xcb_change_window_attributes(connection_, it.data->root, XCB_CW_EVENT_MASK, &events);
    xcb_flush(connection_);
    readable_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection_), QSocketNotifier::Read);
    connect(readable_.get(), &QSocketNotifier::activated, this, &WindowStackEvents::takeEvents);
}

WindowStackEvents::~WindowStackEvents()
{
    readable_.reset();
    xcb_disconnect(connection_);
}

void WindowStackEvents::takeEvents()
{
    bool moved = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        switch (event->response_type & 0x7f) {
        case XCB_MAP_NOTIFY:
        case XCB_UNMAP_NOTIFY:
        case XCB_CONFIGURE_NOTIFY:
        case XCB_DESTROY_NOTIFY:
        case XCB_REPARENT_NOTIFY:
        case XCB_CIRCULATE_NOTIFY:
        case XCB_GRAVITY_NOTIFY:
            moved = true;
            break;
        case XCB_PROPERTY_NOTIFY: {
            const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            for (const xcb_atom_t list : lists_)
                moved = moved || property->atom == list;
            break;
        }
        default:
            break;
        }
        std::free(event);
    }
    if (moved)
        emit stackChanged();
}

} // namespace halcyonite::platform
