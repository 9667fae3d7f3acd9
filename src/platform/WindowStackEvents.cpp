/*
 * Turns raw X events into one stackChanged signal per batch. The constructor selects events on the
 * root of each screen, followClients selects property changes on the listed clients, and a socket
 * notifier calls takeEvents when the connection becomes readable. takeEvents empties the queue,
 * notes whether anything relevant came, and calls followClients again when the stacking list was
 * rewritten. followedClients_ holds the last reading of the list, so a new pass changes only the
 * selections that differ.
 */
#include "platform/WindowStackEvents.h"

#include "platform/X11Connection.h"

#include <algorithm>
#include <cstdlib>

namespace halcyonite::platform {

namespace {

xcb_atom_t internAtom(xcb_connection_t* c, const char* name)
{
    // The 0 asks the server to create the atom if it does not exist yet, so a window manager that
    // starts later uses the same one.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::char_traits<char>::length(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : XCB_ATOM_NONE;
    std::free(reply);
    return atom;
}

} // namespace

std::unique_ptr<WindowStackEvents> WindowStackEvents::open(const std::string& displayName)
{
    xcb_connection_t* connection = connectToServer(displayName);
    if (!connection)
        return nullptr;
    return std::unique_ptr<WindowStackEvents>(new WindowStackEvents(connection));
}

WindowStackEvents::WindowStackEvents(xcb_connection_t* connection) : connection_(connection)
{
    for (const char* name : {"_NET_CLIENT_LIST_STACKING", "_NET_CLIENT_LIST", "_NET_ACTIVE_WINDOW"})
        lists_.push_back(internAtom(connection_, name));
    // Relies on the stacking list being the first name in the loop above; this atom decides when
    // followClients runs again.
    stackingList_ = lists_.front();
    for (const char* name : {"_NET_WM_WINDOW_OPACITY", "_NET_WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_FRAME_EXTENTS"})
        clientFacts_.push_back(internAtom(connection_, name));
    // The first mask reports changes among the root's children, the second the lists kept as
    // properties on the root itself.
    const std::uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(connection_)); it.rem; xcb_screen_next(&it)) {
        roots_.push_back(it.data->root);
        xcb_change_window_attributes(connection_, it.data->root, XCB_CW_EVENT_MASK, &events);
    }
    // After the roots' selection: a list rewritten from now on is read again.
    followClients();
    xcb_flush(connection_);
    readable_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection_), QSocketNotifier::Read);
    connect(readable_.get(), &QSocketNotifier::activated, this, &WindowStackEvents::takeEvents);
}

WindowStackEvents::~WindowStackEvents()
{
    // The notifier watches the connection's descriptor, so it has to go before xcb_disconnect
    // closes it.
    readable_.reset();
    xcb_disconnect(connection_);
}

void WindowStackEvents::followClients()
{
    // All roots are asked before the first reply is awaited, so several screens still cost about
    // one round trip.
    std::vector<xcb_get_property_cookie_t> cookies;
    for (const xcb_window_t root : roots_)
        cookies.push_back(xcb_get_property(connection_, 0, root, stackingList_, XCB_ATOM_WINDOW, 0, 1u << 16));
    std::set<xcb_window_t> listed;
    for (const xcb_get_property_cookie_t cookie : cookies) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(connection_, cookie, nullptr);
        // A root without the list answers with format 0 and adds nothing. If no root gives a list,
        // the set stays empty and all followed clients are let go below.
        if (reply && reply->format == 32) {
            const auto* windows = static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
            listed.insert(windows, windows + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
    }
    // A client no longer listed is let go; one that is gone already answers
    // with an error event, which takeEvents drops.
    const std::uint32_t none = XCB_EVENT_MASK_NO_EVENT;
    const std::uint32_t properties = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // With A and B followed and B and C now listed, A is set to no events, C to property changes,
    // and B is left alone.
    for (const xcb_window_t client : followedClients_)
        if (!listed.contains(client))
            xcb_change_window_attributes(connection_, client, XCB_CW_EVENT_MASK, &none);
    for (const xcb_window_t client : listed)
        if (!followedClients_.contains(client))
            xcb_change_window_attributes(connection_, client, XCB_CW_EVENT_MASK, &properties);
    followedClients_ = std::move(listed);
    xcb_flush(connection_);
}

void WindowStackEvents::takeEvents()
{
    bool moved = false;
    // Starts true only so that the loop runs once; it is cleared before the queue is read.
    bool relisted = true;
    // Reading the list again waits for a reply, and events that come in
    // meanwhile are queued without making the socket readable again: they
    // are taken here too.
    while (relisted) {
        relisted = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            // The top bit marks an event sent by another client; it is masked off so that such
            // events count like the server's own. Errors have type 0 and fall to the default.
            switch (event->response_type & 0x7f) {
            case XCB_MAP_NOTIFY:
            case XCB_UNMAP_NOTIFY:
            case XCB_CONFIGURE_NOTIFY:
            case XCB_DESTROY_NOTIFY:
            case XCB_REPARENT_NOTIFY:
            case XCB_CIRCULATE_NOTIFY:
            case XCB_GRAVITY_NOTIFY: moved = true; break;
            case XCB_PROPERTY_NOTIFY: {
                const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
                const bool onRoot = std::find(roots_.begin(), roots_.end(), property->window) != roots_.end();
                // An atom counts only on the kind of window it belongs to. A new
                // _NET_ACTIVE_WINDOW on a root sets moved but does not cause the client list to be
                // read again.
                const auto& watched = onRoot ? lists_ : clientFacts_;
                moved = moved || std::find(watched.begin(), watched.end(), property->atom) != watched.end();
                relisted = relisted || (onRoot && property->atom == stackingList_);
                break;
            }
            default: break;
            }
            std::free(event);
        }
        if (relisted)
            followClients();
    }
    // Emitted after the loop, when the queue is empty and the followed clients match the list last
    // read.
    if (moved)
        emit stackChanged();
}

} // namespace halcyonite::platform
