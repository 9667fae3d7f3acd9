#pragma once
// A private connection to the X server for the engine's reads: the pointer,
// the window stack and the display layout. It is separate from Qt's own
// connection so the render thread can ask the server without going through
// the GUI thread, and it never blocks on Qt's event handling.
//
// The connection may be shared by several readers on the render thread;
// xcb itself is thread-safe and the small caches here are locked.

#include "platform/DesktopCoordinates.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace halcyonite::platform {

class X11Connection {
public:
    // Connects to displayName, or to $DISPLAY when it is empty. No connection
    // when there is no X server to talk to.
    static std::shared_ptr<X11Connection> open(const std::string& displayName = {});

    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    xcb_connection_t* raw() const { return connection_; }
    xcb_window_t root() const { return root_; }
    int screenNumber() const { return screenNumber_; }
    // The server went away or the stream broke; every read then fails.
    bool isBroken() const;

    // The atom for name, interned once and cached; XCB_ATOM_NONE on failure.
    xcb_atom_t atom(const std::string& name);

    // The displays (RandR monitors) of this screen, re-read after the server
    // reports a layout change. Without RandR the whole root is one display.
    DesktopCoordinates coordinates();

    // How many batches of layout events (RandR's, or the root resized: a
    // monitor set by hand reports nothing else) the connection has taken in
    // so far, counting those waiting now. Whoever watches the descriptor
    // below compares it with the count it saw last: coordinates() and every
    // reply wait take events in too, and a descriptor has nothing more to
    // say about events already taken in.
    std::uint64_t layoutChangeCount();
    int fileDescriptor() const;

    // A property of 32-bit items (CARDINAL, WINDOW, ATOM); none when the
    // window lacks it or it has another type or format.
    std::optional<std::vector<std::uint32_t>> property32(xcb_window_t window, xcb_atom_t property, xcb_atom_t type);

private:
    X11Connection(xcb_connection_t* connection, int screenNumber);
    void watchLayoutChanges();
    bool drainLayoutEvents();
    DesktopCoordinates readCoordinates();

    xcb_connection_t* connection_ = nullptr;
    int screenNumber_ = 0;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    QRectF rootGeometry_;
    bool hasMonitors_ = false;
    std::uint8_t randrEventBase_ = 0;

    std::mutex mutex_;
    std::unordered_map<std::string, xcb_atom_t> atoms_;
    std::optional<DesktopCoordinates> coordinates_;
    std::uint64_t layoutChanges_ = 0;
};

// A connection of its own to displayName ($DISPLAY when empty), for a reader
// that takes the server's events itself; null when there is no X server to
// talk to. `screenNumber`, when given, gets the default screen's number.
xcb_connection_t* connectToServer(const std::string& displayName, int* screenNumber = nullptr);

// Owns one xcb reply (they are malloc'ed by xcb).
struct FreeDeleter {
    void operator()(void* p) const;
};
template <typename T>
using XcbReply = std::unique_ptr<T, FreeDeleter>;

} // namespace halcyonite::platform
