#pragma once
// The desktop session's events the engine follows: a change of workspace,
// the system going to sleep and waking, and the screens going to sleep (the
// screensaver or lock screen coming on) and waking.
//
//   workspace  _NET_CURRENT_DESKTOP changing on the X root window
//   sleep      logind's PrepareForSleep(true / false) on the system bus
//   screens    the screensaver's ActiveChanged(true / false) on the session
//              bus, from org.freedesktop.ScreenSaver or org.gnome.ScreenSaver
//
// Each is a Qt signal on the main thread. A session without one of these
// services (no window manager, no logind, no screensaver) simply never emits
// that signal; nothing fails. Main thread only.

#include <QDBusConnection>
#include <QObject>

#include <cstdint>
#include <memory>
#include <optional>

class QSocketNotifier;

namespace halcyonite::platform {

class X11Connection;

class SessionEvents : public QObject {
    Q_OBJECT

public:
    // Follows $DISPLAY's root, the system bus and the session bus.
    explicit SessionEvents(QObject* parent = nullptr);
    // x: a connection of the workspace's own (it reads the connection's
    // events); none: no workspace changes. The buses where logind and the
    // screensaver are listened for; none: not listened for.
    SessionEvents(std::shared_ptr<X11Connection> x, std::optional<QDBusConnection> sleepBus,
                  std::optional<QDBusConnection> screenSaverBus, QObject* parent = nullptr);
    ~SessionEvents() override;

    static constexpr const char* logindService = "org.freedesktop.login1";
    static constexpr const char* logindPath = "/org/freedesktop/login1";
    static constexpr const char* logindInterface = "org.freedesktop.login1.Manager";

signals:
    void activeSpaceChanged();
    void willSleep();
    void didWake();
    void screensDidSleep();
    void screensDidWake();

private slots:
    void prepareForSleep(bool sleeping);
    void screenSaverActiveChanged(bool active);

private:
    void watchCurrentDesktop();
    void readXEvents();

    std::shared_ptr<X11Connection> x_;
    std::uint32_t currentDesktopAtom_ = 0;
    QSocketNotifier* xNotifier_ = nullptr;
};

} // namespace halcyonite::platform
