/*
 * Sets or reads a window's skip-taskbar state over Qt's own X connection. apply() first asks the
 * server whether the window is mapped: if so it sends a request to the root window, otherwise it
 * rewrites the property itself. isShown() reads that same property, so after a request on a mapped
 * window it reports the new state only once the window manager has acted.
 */
#include "platform/TaskbarPresence.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

namespace halcyonite::platform {

namespace {

constexpr std::uint32_t removeState = 0;
constexpr std::uint32_t addState = 1;
constexpr std::uint32_t sourceIsApplication = 1;

// xcb replies are allocated with malloc, so they need free() rather than delete.
struct Free {
    void operator()(void* p) const { std::free(p); }
};

// The connection is borrowed from Qt and must not be closed here. It is null before the
// application object exists or on another platform.
xcb_connection_t* qtConnection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t internAtom(xcb_connection_t* c, std::string_view name)
{
    // The 0 lets the server create a missing atom, so XCB_ATOM_NONE here means the request failed.
    std::unique_ptr<xcb_intern_atom_reply_t, Free> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(name.size()), name.data()), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::vector<xcb_atom_t> readStates(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property)
{
    std::unique_ptr<xcb_get_property_reply_t, Free> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, XCB_ATOM_ATOM, 0, 1024), nullptr));
    // A property that was never set has no type and fails this test, which gives an empty list.
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_ATOM)
        return {};
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes and an atom takes four, so 12 bytes are three atoms.
    return {atoms, atoms + xcb_get_property_value_length(reply.get()) / 4};
}

bool isMapped(xcb_connection_t* c, xcb_window_t window)
{
    std::unique_ptr<xcb_get_window_attributes_reply_t, Free> reply(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    // A window that is mapped under an unmapped parent counts as mapped. A failed request counts
    // as unmapped.
    return reply && reply->map_state != XCB_MAP_STATE_UNMAPPED;
}

xcb_window_t rootOf(xcb_connection_t* c, xcb_window_t window)
{
    std::unique_ptr<xcb_get_geometry_reply_t, Free> reply(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    return reply ? reply->root : xcb_window_t{XCB_WINDOW_NONE};
}

} // namespace

void TaskbarPresence::apply(QWindow& window, bool shown)
{
    xcb_connection_t* c = qtConnection();
    if (!c)
        return;
    // The native window must exist before its id is used; creating it does not show it.
    window.create();
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t property = internAtom(c, "_NET_WM_STATE");
    const xcb_atom_t skipTaskbar = internAtom(c, "_NET_WM_STATE_SKIP_TASKBAR");

    if (isMapped(c, id)) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = id;
        message.type = property;
        // The state means "skip", so showing the button removes it and hiding the button adds it.
        message.data.data32[0] = shown ? removeState : addState;
        message.data.data32[1] = skipTaskbar;
        message.data.data32[3] = sourceIsApplication;
        // The event mask directs the message to the client managing the root's children, the
        // window manager.
        xcb_send_event(c, 0, rootOf(c, id), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
    } else {
        auto states = readStates(c, id, property);
        // Erasing first prevents a duplicate when the state is already set, and the window's other
        // states are written back unchanged.
        std::erase(states, skipTaskbar);
        if (!shown)
            states.push_back(skipTaskbar);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, property, XCB_ATOM_ATOM, 32,
                            static_cast<std::uint32_t>(states.size()), states.data());
    }
    // No reply is awaited after the last request, so without a flush it could sit in the output
    // buffer.
    xcb_flush(c);
}

bool TaskbarPresence::isShown(QWindow& window)
{
    xcb_connection_t* c = qtConnection();
    if (!c)
        return true;
    window.create();
    const auto states = readStates(c, static_cast<xcb_window_t>(window.winId()), internAtom(c, "_NET_WM_STATE"));
    // If the property cannot be read, the list is empty and the window counts as shown.
    return std::find(states.begin(), states.end(), internAtom(c, "_NET_WM_STATE_SKIP_TASKBAR")) == states.end();
}

} // namespace halcyonite::platform
