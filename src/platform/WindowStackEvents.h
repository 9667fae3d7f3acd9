#pragma once
// Word that the window stack may have moved, from the X server's own events:
// a window mapped, unmapped, moved, resized, restacked or gone among the
// roots' children (a window manager's frames, or the clients themselves
// without one), and the window manager's lists rewritten
// (_NET_CLIENT_LIST_STACKING, _NET_CLIENT_LIST, _NET_ACTIVE_WINDOW). What
// happens inside a frame (a client's opacity) is not among them.
//
// A connection of its own, so no other reader takes its events; every X
// screen's root. Main thread; the events of one turn of the event loop come
// out as one stackChanged.

#include <QObject>
#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <memory>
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

    xcb_connection_t* connection_;
    std::vector<xcb_atom_t> lists_; // the window manager's root properties
    std::unique_ptr<QSocketNotifier> readable_;
};

} // namespace halcyonite::platform
