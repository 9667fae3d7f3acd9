/*
 * Holds one xcb connection, answers atom and property questions on it, and caches the display
 * layout until the server reports a change. The constructor selects the layout events;
 * drainLayoutEvents later takes in the queued ones, drops the cached coordinates and raises the
 * change count. coordinates() then reads the layout anew only if the cache is empty. Both it and
 * layoutChangeCount drain under mutex_, which also guards the atom cache.
 */
#include "platform/X11Connection.h"

#include <xcb/randr.h>

#include <cstdlib>
#include <cstring>

namespace halcyonite::platform {

void FreeDeleter::operator()(void* p) const
{
    std::free(p);
}

namespace {

xcb_screen_t* screenOfNumber(xcb_connection_t* connection, int number)
{
    auto it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; it.rem && i < number; ++i)
        xcb_screen_next(&it);
    // Null when the number lies past the last screen, because the iterator has then run out.
    return it.rem ? it.data : nullptr;
}

} // namespace

xcb_connection_t* connectToServer(const std::string& displayName, int* screenNumber)
{
    const char* name = displayName.empty() ? nullptr : displayName.c_str();
    // Given no name, xcb_connect falls back on DISPLAY, so without either there is nothing to try.
    if (!name && !std::getenv("DISPLAY"))
        return nullptr;
    xcb_connection_t* connection = xcb_connect(name, screenNumber);
    // xcb_connect reports a failure through the error state of the object it returns, and that
    // object still has to be released with xcb_disconnect.
    if (!connection || xcb_connection_has_error(connection)) {
        if (connection)
            xcb_disconnect(connection);
        return nullptr;
    }
    return connection;
}

std::shared_ptr<X11Connection> X11Connection::open(const std::string& displayName)
{
    int screenNumber = 0;
    xcb_connection_t* connection = connectToServer(displayName, &screenNumber);
    if (!connection)
        return nullptr;
    // The constructor uses this screen without testing it for null, so a number without a screen
    // has to be turned away here.
    if (!screenOfNumber(connection, screenNumber)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    return std::shared_ptr<X11Connection>(new X11Connection(connection, screenNumber));
}

X11Connection::X11Connection(xcb_connection_t* connection, int screenNumber)
    : connection_(connection), screenNumber_(screenNumber)
{
    const xcb_screen_t* screen = screenOfNumber(connection_, screenNumber_);
    root_ = screen->root;
    // A starting value from the connection setup; readCoordinates replaces it with the current
    // size and keeps it when that question fails.
    rootGeometry_ = QRectF(0, 0, screen->width_in_pixels, screen->height_in_pixels);
    watchLayoutChanges();
}

X11Connection::~X11Connection()
{
    xcb_disconnect(connection_);
}

bool X11Connection::isBroken() const
{
    // The error state of an xcb connection is permanent, so a broken one has to be replaced by a
    // new connection.
    return xcb_connection_has_error(connection_) != 0;
}

xcb_atom_t X11Connection::atom(const std::string& name)
{
    // Held across the round trip as well, so two threads that want the same new name do not both
    // ask the server.
    std::lock_guard lock(mutex_);
    if (auto found = atoms_.find(name); found != atoms_.end())
        return found->second;
    XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, std::uint16_t(name.size()), name.data()), nullptr));
    // A failure is not put in the cache, so the next call for this name asks again.
    if (!reply)
        return XCB_ATOM_NONE;
    atoms_.emplace(name, reply->atom);
    return reply->atom;
}

std::optional<std::vector<std::uint32_t>> X11Connection::property32(xcb_window_t window, xcb_atom_t property,
                                                                    xcb_atom_t type)
{
    // atom() gives XCB_ATOM_NONE on failure, and the server would only answer such a request with
    // an error.
    if (property == XCB_ATOM_NONE)
        return std::nullopt;
    // The limit is in units of four bytes: up to 65536 items are returned and a longer property is
    // cut there. No cache is touched, so no lock is taken.
    XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, property, type, 0, 1u << 16), nullptr));
    // A property the window lacks comes back with type none and ends here. One that exists with
    // the right type but holds no items gives an empty vector instead, so callers can tell the two
    // apart.
    if (!reply || reply->type != type || reply->format != 32)
        return std::nullopt;
    const auto* items = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return std::vector<std::uint32_t>(items, items + count);
}

void X11Connection::watchLayoutChanges()
{
    // This reply belongs to xcb's own extension cache and must not be freed, hence no XcbReply
    // around it.
    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(connection_, &xcb_randr_id);
    if (!randr || !randr->present)
        return;
    XcbReply<xcb_randr_query_version_reply_t> version(
        xcb_randr_query_version_reply(connection_, xcb_randr_query_version(connection_, 1, 5), nullptr));
    if (!version)
        return;
    // Monitors arrived with RandR 1.5; before that the root is one display.
    hasMonitors_ = version->major_version > 1 || (version->major_version == 1 && version->minor_version >= 5);
    // The server assigns extension event numbers at run time, so RandR's events are recognised as
    // offsets from this base. It stays 0 when RandR was not set up, which drainLayoutEvents takes
    // as no RandR events.
    randrEventBase_ = randr->first_event;
    xcb_randr_select_input(connection_, root_,
                           XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE | XCB_RANDR_NOTIFY_MASK_CRTC_CHANGE
                               | XCB_RANDR_NOTIFY_MASK_OUTPUT_CHANGE);
    // Setting a monitor by hand sends no RandR event, only the root's
    // configure notice of the screen size set again.
    const std::uint32_t rootEvents = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &rootEvents);
    xcb_flush(connection_);
}

// The caller must hold mutex_, since the cached layout and the count are changed here. Takes in
// what is queued without waiting for more.
bool X11Connection::drainLayoutEvents()
{
    // Only RandR's events and the root's own configure notice count: the
    // server sends some events to every client whatever it selected (a new
    // keyboard mapping, say), and those move no display.
    bool changed = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        const std::uint8_t type = event->response_type & 0x7f;
        const bool randr = randrEventBase_ != 0
            && (type == randrEventBase_ + XCB_RANDR_SCREEN_CHANGE_NOTIFY || type == randrEventBase_ + XCB_RANDR_NOTIFY);
        // The type is tested before the cast, because only a configure notice has its window at
        // that place.
        const bool rootConfigured = type == XCB_CONFIGURE_NOTIFY
            && reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window == root_;
        changed = changed || randr || rootConfigured;
        std::free(event);
    }
    // Five events taken in by one call raise the count by one, so the count tells that something
    // changed, not how much.
    if (changed) {
        coordinates_.reset();
        ++layoutChanges_;
    }
    return changed;
}

std::uint64_t X11Connection::layoutChangeCount()
{
    std::lock_guard lock(mutex_);
    // Without this, events still waiting would be missing from the count the caller compares.
    drainLayoutEvents();
    return layoutChanges_;
}

int X11Connection::fileDescriptor() const
{
    return xcb_get_file_descriptor(connection_);
}

DesktopCoordinates X11Connection::coordinates()
{
    std::lock_guard lock(mutex_);
    // Draining comes before the cache is looked at, so a change already reported is never answered
    // with the old layout. A change that arrives while readCoordinates waits stays queued and
    // clears the cache at the next drain.
    drainLayoutEvents();
    if (!coordinates_)
        coordinates_ = readCoordinates();
    return *coordinates_;
}

// Runs with mutex_ held by coordinates(). It costs one round trip for the root's size and a second
// one for the monitors where RandR offers them.
DesktopCoordinates X11Connection::readCoordinates()
{
    DesktopCoordinates result;
    XcbReply<xcb_get_geometry_reply_t> rootReply(
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, root_), nullptr));
    // Read even when monitors are available, so that the fallback at the end has the present size.
    if (rootReply)
        rootGeometry_ = QRectF(0, 0, rootReply->width, rootReply->height);
    if (hasMonitors_) {
        // The last argument of the request, 1, asks for active monitors only.
        XcbReply<xcb_randr_get_monitors_reply_t> reply(
            xcb_randr_get_monitors_reply(connection_, xcb_randr_get_monitors(connection_, root_, 1), nullptr));
        if (reply) {
            std::optional<QRectF> primary;
            for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem;
                 xcb_randr_monitor_info_next(&it)) {
                const QRectF rect(it.data->x, it.data->y, it.data->width, it.data->height);
                result.displaysInRoot.push_back(rect);
                // The first monitor marked primary wins if more than one is.
                if (it.data->primary && !primary)
                    primary = rect;
            }
            // A layout without a marked primary (common on virtual servers)
            // anchors the global space at the first monitor.
            if (!primary && !result.displaysInRoot.empty())
                primary = result.displaysInRoot.front();
            if (primary)
                result.primaryInRoot = *primary;
        }
    }
    // Covers a server without monitors, a failed reply and an empty list alike. A root of 1920 x
    // 1080 then becomes a single display at 0, 0 that is also the primary, so the result has at
    // least one display.
    if (result.displaysInRoot.empty()) {
        result.displaysInRoot.push_back(rootGeometry_);
        result.primaryInRoot = rootGeometry_;
    }
    return result;
}

} // namespace halcyonite::platform
