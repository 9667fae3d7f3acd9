#pragma once
// Word that the window stack may have moved, from the X server's own events:
// a window mapped, unmapped, moved, resized, restacked or gone among the
// roots' children (a window manager's frames, or the clients themselves
// without one), the window manager's lists rewritten
// (_NET_CLIENT_LIST_STACKING, _NET_CLIENT_LIST, _NET_ACTIVE_WINDOW), and
// what happens inside a frame that the window list reads from the client
// itself: its opacity, state, type or frame extents rewritten. For that last
// part every client of the stacking list is followed, the list read again
// whenever it is rewritten. Nothing else of a client (its title, say) wakes
// anyone: the events are taken in and dropped.
//
// A connection of its own, so no other reader takes its events; every X
// screen's root. Main thread; the events of one turn of the event loop come
// out as one stackChanged.

#include <QObject>
#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace halcyonite::platform {

class WindowStackEvents : public QObject {
    Q_OBJECT

public:
    // None without an X server.
    static std::unique_ptr<WindowStackEvents> open(const std::string& displayName = {});
    ~WindowStackEvents() override;
    WindowStackEvents(const WindowStackEvents&) = delete;
    WindowStackEvents& operator=(const WindowStackEvents&) = delete;

signals:
    void stackChanged();

private:
    explicit WindowStackEvents(xcb_connection_t* connection);
    void takeEvents();
    // Selects property changes on every client the stacking lists name.
    void followClients();

    xcb_connection_t* connection_;
    std::vector<xcb_window_t> roots_;
    xcb_atom_t stackingList_ = XCB_ATOM_NONE;
    std::vector<xcb_atom_t> lists_;       // the window manager's root properties
    std::vector<xcb_atom_t> clientFacts_; // a client's properties the window list reads
    std::set<xcb_window_t> followedClients_;
    std::unique_ptr<QSocketNotifier> readable_;
};

} // namespace halcyonite::platform
