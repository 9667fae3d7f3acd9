/*
 * Turns X11 property changes and D-Bus signals into Qt signals about the session. The constructor
 * subscribes on whichever buses are connected and then starts watching the X root window. D-Bus
 * signals arrive at the two private slots, which only translate their Boolean, while X events are
 * read from the connection's socket when a notifier reports it readable.
 */
#include "platform/SessionEvents.h"

#include "platform/X11Connection.h"

#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <cstdlib>

namespace halcyonite::platform {

namespace {

struct ScreenSaver {
    const char* service;
    const char* path;
    const char* interface;
};
// The freedesktop name (KDE, Xfce, Cinnamon, MATE) and GNOME's own.
constexpr ScreenSaver screenSavers[] = {
    {"org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver"},
    {"org.gnome.ScreenSaver", "/org/gnome/ScreenSaver", "org.gnome.ScreenSaver"},
};

} // namespace

SessionEvents::SessionEvents(QObject* parent)
    : SessionEvents(X11Connection::open(), QDBusConnection::systemBus(), QDBusConnection::sessionBus(), parent)
{}

SessionEvents::SessionEvents(std::shared_ptr<X11Connection> x, std::optional<QDBusConnection> sleepBus,
                             std::optional<QDBusConnection> screenSaverBus, QObject* parent)
    : QObject(parent), x_(std::move(x))
{
    // The connection is made by name at run time, so the slot's name and its bool parameter must
    // stay in step with the SLOT text.
    if (sleepBus && sleepBus->isConnected())
        sleepBus->connect(QString::fromLatin1(logindService), QString::fromLatin1(logindPath),
                          QString::fromLatin1(logindInterface), QStringLiteral("PrepareForSleep"), this,
                          SLOT(prepareForSleep(bool)));
    if (screenSaverBus && screenSaverBus->isConnected())
        for (const ScreenSaver& saver : screenSavers)
            screenSaverBus->connect(QString::fromLatin1(saver.service), QString::fromLatin1(saver.path),
                                    QString::fromLatin1(saver.interface), QStringLiteral("ActiveChanged"), this,
                                    SLOT(screenSaverActiveChanged(bool)));
    watchCurrentDesktop();
}

SessionEvents::~SessionEvents() = default;

void SessionEvents::prepareForSleep(bool sleeping)
{
    if (sleeping)
        emit willSleep();
    else
        emit didWake();
}

void SessionEvents::screenSaverActiveChanged(bool active)
{
    if (active)
        emit screensDidSleep();
    else
        emit screensDidWake();
}

void SessionEvents::watchCurrentDesktop()
{
    if (!x_ || x_->isBroken())
        return;
    currentDesktopAtom_ = x_->atom("_NET_CURRENT_DESKTOP");
    // Without the atom there is nothing to compare events with, so no notifier is made.
    if (currentDesktopAtom_ == XCB_ATOM_NONE)
        return;
    // Event masks are per client: this connection's own interest in the root
    // disturbs nobody else's.
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(x_->raw(), x_->root(), XCB_CW_EVENT_MASK, &mask);
    // xcb buffers requests; unflushed, the new event mask might not reach the server and no change
    // would be reported.
    xcb_flush(x_->raw());
    xNotifier_ = new QSocketNotifier(xcb_get_file_descriptor(x_->raw()), QSocketNotifier::Read, this);
    connect(xNotifier_, &QSocketNotifier::activated, this, &SessionEvents::readXEvents);
}

void SessionEvents::readXEvents()
{
    // A closed socket can stay readable, which would call this slot over and over, so the notifier
    // is switched off.
    if (x_->isBroken()) {
        xNotifier_->setEnabled(false);
        return;
    }
    bool changed = false;
    // Reads until nothing is left, because xcb may take several events off the socket at once and
    // the notifier sees only the socket.
    while (xcb_generic_event_t* event = xcb_poll_for_event(x_->raw())) {
        // The top bit marks events sent by another client; masking it off leaves the event type.
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            changed = changed || (notify->window == x_->root() && notify->atom == currentDesktopAtom_);
        }
        // xcb hands over each event as malloc memory that the caller must free.
        std::free(event);
    }
    // A burst of events read together is one change.
    if (changed)
        emit activeSpaceChanged();
}

} // namespace halcyonite::platform
