#pragma once
// Word that the pointer moved, from the X server's own events: XInput 2 raw
// motion on the root window, which every motion of a pointing device sends
// whatever window it is over and whatever holds a grab, and which needs no
// permission; and XInput 2 motion on the root, which a program's warp of the
// pointer (XWarpPointer, as xdotool moves it) sends as well, where the pointer
// lands on the desktop rather than on a window that takes motion itself. The
// engine asks for it only while the picture rests under a still pointer, so
// that nothing polls the pointer then; while the pointer moves and frames are
// drawn, the frames read it themselves and these events would only wake the
// main thread for nothing.
//
//   any thread:  arm()          returns once the server sends the next motion
//   main thread: pointerMoved   once for the first motion after arm(); the
//                               events are switched off again before it
//
// A warp onto another program's window that takes motion itself is told by
// the next motion of the pointing device.
//
// A connection of its own, so no other reader takes its events; every X
// screen's root.

#include <QObject>
#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace halcyonite::platform {

class PointerMotionEvents : public QObject {
    Q_OBJECT

public:
    // None without an X server or without XInput 2 on it: the pointer must
    // then be polled.
    static std::unique_ptr<PointerMotionEvents> open(const std::string& displayName = {});
    ~PointerMotionEvents() override;
    PointerMotionEvents(const PointerMotionEvents&) = delete;
    PointerMotionEvents& operator=(const PointerMotionEvents&) = delete;

    // From now on the pointer's next motion is told (pointerMoved). Returns
    // once the server has the request: a motion after the return is never
    // missed. Any thread.
    void arm();
    bool isArmed() const;

signals:
    void pointerMoved();

private:
    PointerMotionEvents(xcb_connection_t* connection, std::uint8_t extension);
    // Raw motion on or off; under the lock, so the server sees the requests
    // in the order the flag took its values.
    void selectMotion(bool on);
    void takeEvents();

    xcb_connection_t* connection_;
    std::uint8_t extension_; // XInput's major opcode: its events carry it
    std::vector<xcb_window_t> roots_;
    mutable std::mutex lock_;
    bool armed_ = false;
    std::unique_ptr<QSocketNotifier> readable_;
};

} // namespace halcyonite::platform
