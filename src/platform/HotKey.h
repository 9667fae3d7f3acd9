#pragma once
// One system-wide hot key on the X server: a passive grab of a key with its
// modifiers on the root window, so the server hands us that combination
// whichever window has the focus.
//
// The grab is made four times — as given, with Caps Lock, with Num Lock and
// with both — because the server matches lock modifiers exactly and a user
// with Num Lock on must still reach the key. Presses are read on a connection
// of the hot key's own (not Qt's), through a socket notifier, and each one
// emits pressed() once; the auto-repeat of a held key is not a press. Another
// client's grab of the same combination makes the server refuse ours
// (BadAccess): that is "taken".
//
// There is no global grab without an X server (a Wayland session without
// Xwayland's root grabs reaching other clients): grab() reports unavailable.
// Main thread only.

#include <QObject>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QSocketNotifier;

namespace halcyonite::platform {

class X11Connection;

class HotKey : public QObject {
    Q_OBJECT

public:
    enum class GrabResult { grabbed, taken, refused, unavailable };

    // On $DISPLAY, or on displayName.
    explicit HotKey(QObject* parent = nullptr);
    explicit HotKey(const std::string& displayName, QObject* parent = nullptr);
    ~HotKey() override;

    // Replaces the grab with one of the X key code and modifier mask (core
    // masks: Shift, Control, Mod1, Mod4). On any failure nothing is grabbed
    // any more: the earlier grab was released first.
    GrabResult grab(std::uint8_t xKeyCode, std::uint16_t xModifiers);
    void release();
    bool isGrabbed() const { return !grabbed_.empty(); }

signals:
    void pressed();

private:
    struct Grab {
        std::uint8_t keyCode;
        std::uint16_t modifiers;
    };
    void ungrabAll();
    void readEvents();

    std::shared_ptr<X11Connection> x_;
    QSocketNotifier* notifier_ = nullptr;
    std::vector<Grab> grabbed_;
    std::uint8_t keyCode_ = 0;
    std::uint16_t modifiers_ = 0;
    // The time of the last release of the key; a press at the same time is
    // the server's auto-repeat.
    std::uint32_t lastReleaseTime_ = 0;
};

} // namespace halcyonite::platform
