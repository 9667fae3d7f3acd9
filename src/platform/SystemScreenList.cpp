/*
 * Pairs each Qt screen with the RandR monitor at its corner and describes the result in the shared
 * desktop space. screens() works out which X screen a Qt screen belongs to, fetches that root's
 * monitors, and takes the rectangle and first output id from the match; without a match, Qt's
 * geometry and a hashed id stand in. Change signals from Qt and layout events from the X
 * connection meet in scheduleChanged(), which emits once per batch. seenLayoutChanges_ ties the
 * two halves together: waiting for replies in screens() can also take in events, so the count is
 * compared again there.
 */
#include "platform/SystemScreenList.h"

#include "platform/DesktopCoordinates.h"
#include "platform/X11Connection.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <xcb/randr.h>

#include <algorithm>
#include <map>
#include <set>

namespace halcyonite::platform {

namespace {

// Costs one round trip to the server per name. The name in the reply is not null-terminated, so
// its length is passed along. A failed request gives an empty name, and matchMonitor() can then
// still match by corner.
QString atomName(xcb_connection_t* c, xcb_atom_t atom)
{
    if (atom == XCB_ATOM_NONE)
        return {};
    XcbReply<xcb_get_atom_name_reply_t> reply(xcb_get_atom_name_reply(c, xcb_get_atom_name(c, atom), nullptr));
    if (!reply)
        return {};
    return QString::fromLatin1(xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get()));
}

// The roots come in X screen order, so an index into this list is an X screen number; screens()
// relies on that. The data was received when the connection was set up, so nothing is asked of the
// server.
std::vector<xcb_window_t> rootsOf(xcb_connection_t* c)
{
    std::vector<xcb_window_t> roots;
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem; xcb_screen_next(&it))
        roots.push_back(it.data->root);
    return roots;
}

bool randrHasMonitors(xcb_connection_t* c)
{
    // This reply belongs to the connection and must not be freed, hence the plain pointer; the
    // version reply below is the caller's to free.
    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(c, &xcb_randr_id);
    if (!randr || !randr->present)
        return false;
    XcbReply<xcb_randr_query_version_reply_t> version(
        xcb_randr_query_version_reply(c, xcb_randr_query_version(c, 1, 5), nullptr));
    // The monitor request arrived with RandR 1.5, so 1.4 fails, while 1.5 and 2.0 pass.
    return version && (version->major_version > 1 || (version->major_version == 1 && version->minor_version >= 5));
}

// Without an X server the primary screen's Qt geometry anchors the space.
DesktopCoordinates qtCoordinates(const QList<QScreen*>& screens)
{
    DesktopCoordinates coordinates;
    for (QScreen* screen : screens) {
        // The screen is its own origin here, so its corner stays put and only the size is scaled.
        const QRect rect =
            SystemScreenList::nativeRect(screen->geometry(), screen->geometry(), screen->devicePixelRatio());
        coordinates.displaysInRoot.push_back(rect);
        if (screen == QGuiApplication::primaryScreen())
            coordinates.primaryInRoot = rect;
    }
    return coordinates;
}

} // namespace

SystemScreenList::SystemScreenList(std::shared_ptr<X11Connection> x, QObject* parent)
    : ScreenList(parent), x_(std::move(x))
{
    if (x_) {
        hasMonitors_ = randrHasMonitors(x_->raw());
        // Sets the baseline: layout changes counted up to now do not raise screensChanged. It must
        // be set before the notifier can fire, as takeLayoutEvents() compares against it.
        seenLayoutChanges_ = x_->layoutChangeCount();
        layoutEvents_ = std::make_unique<QSocketNotifier>(x_->fileDescriptor(), QSocketNotifier::Read);
        connect(layoutEvents_.get(), &QSocketNotifier::activated, this, &SystemScreenList::takeLayoutEvents);
    }
    for (QScreen* screen : QGuiApplication::screens())
        watch(screen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        // The geometry and dots-per-inch signals belong to each QScreen, so a screen that appears
        // later needs its own connections.
        watch(screen);
        scheduleChanged();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &SystemScreenList::scheduleChanged);
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, &SystemScreenList::scheduleChanged);
}

SystemScreenList::~SystemScreenList() = default;

void SystemScreenList::watch(QScreen* screen)
{
    connect(screen, &QScreen::geometryChanged, this, &SystemScreenList::scheduleChanged);
    connect(screen, &QScreen::availableGeometryChanged, this, &SystemScreenList::scheduleChanged);
    // Qt reports a new device-pixel ratio through the dots per inch.
    connect(screen, &QScreen::logicalDotsPerInchChanged, this, &SystemScreenList::scheduleChanged);
    connect(screen, &QScreen::physicalDotsPerInchChanged, this, &SystemScreenList::scheduleChanged);
}

void SystemScreenList::scheduleChanged()
{
    // A monitor plugged in moves several screens at once: one rebuild for all.
    if (changeScheduled_)
        return;
    changeScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before emitting, so that a change reported while listeners run schedules another
        // round instead of being swallowed. With this object as the timer's context, the call is
        // dropped if the list is destroyed first.
        changeScheduled_ = false;
        emit screensChanged();
    });
}

void SystemScreenList::takeLayoutEvents()
{
    // The socket turns readable for other traffic too, so only a changed count leads to a signal.
    const std::uint64_t count = x_->layoutChangeCount();
    if (count == seenLayoutChanges_)
        return;
    seenLayoutChanges_ = count;
    scheduleChanged();
}

std::vector<SystemScreenList::Monitor> SystemScreenList::monitorsOfRoot(std::uint32_t root) const
{
    std::vector<Monitor> monitors;
    if (!x_ || !hasMonitors_)
        return monitors;
    xcb_connection_t* c = x_->raw();
    // The final 1 asks for active monitors only. An empty result, whether from an old RandR or a
    // failed request, sends the screens of this root to the fallback in screens().
    XcbReply<xcb_randr_get_monitors_reply_t> reply(
        xcb_randr_get_monitors_reply(c, xcb_randr_get_monitors(c, root, 1), nullptr));
    if (!reply)
        return monitors;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem; xcb_randr_monitor_info_next(&it)) {
        Monitor monitor;
        monitor.rootRect = QRect(it.data->x, it.data->y, it.data->width, it.data->height);
        monitor.name = atomName(c, it.data->name);
        const xcb_randr_output_t* outputs = xcb_randr_monitor_info_outputs(it.data);
        // The output ids lie inside the reply, which is freed on return, so they are copied.
        monitor.outputs.assign(outputs, outputs + xcb_randr_monitor_info_outputs_length(it.data));
        monitors.push_back(std::move(monitor));
    }
    return monitors;
}

std::vector<int> SystemScreenList::xScreenNumbers(const QList<QScreen*>& screens) const
{
    // Qt groups the screens of one X screen as virtual siblings; the group
    // holding the primary screen is the default X screen, the others follow
    // in X screen order as Qt lists them.
    const int defaultScreen = x_ ? x_->screenNumber() : 0;
    QScreen* primary = QGuiApplication::primaryScreen();
    std::map<QScreen*, int> numberOfGroup; // keyed by the group's first sibling
    int next = 0;
    std::vector<int> numbers;
    for (QScreen* screen : screens) {
        const QList<QScreen*> siblings = screen->virtualSiblings();
        QScreen* key = siblings.isEmpty() ? screen : siblings.front();
        auto found = numberOfGroup.find(key);
        if (found == numberOfGroup.end()) {
            int number = defaultScreen;
            // Groups without the primary screen count up from 0 and skip the default number. With
            // default screen 1 and two other groups, those get 0 and 2: after 0 is handed out,
            // next equals 1 and is stepped over.
            if (!siblings.contains(primary)) {
                if (next == defaultScreen)
                    ++next;
                number = next++;
            }
            found = numberOfGroup.emplace(key, number).first;
        }
        numbers.push_back(found->second);
    }
    return numbers;
}

// The result can be shorter than Qt's list, because a screen whose identifier is already taken is
// left out.
std::vector<ScreenDescription> SystemScreenList::screens() const
{
    const QList<QScreen*> qtScreens = QGuiApplication::screens();
    const DesktopCoordinates coordinates = x_ ? x_->coordinates() : qtCoordinates(qtScreens);
    const std::vector<xcb_window_t> roots = x_ ? rootsOf(x_->raw()) : std::vector<xcb_window_t>{};
    const std::vector<int> xScreens = xScreenNumbers(qtScreens);
    std::map<int, std::vector<Monitor>> monitorsByXScreen;

    std::vector<ScreenDescription> result;
    std::set<std::uint32_t> taken;
    for (qsizetype i = 0; i < qtScreens.size(); ++i) {
        QScreen* screen = qtScreens[i];
        const QRect logical = screen->geometry();
        const double ratio = screen->devicePixelRatio();
        const QRect native = nativeRect(logical, logical, ratio);
        QRect rootRect = native;
        std::uint32_t id = 0;

        const int xScreen = xScreens[static_cast<std::size_t>(i)];
        // Without an X server the roots are empty, so this test fails for each screen and the Qt
        // geometry stays in place. It also covers a number beyond the last root.
        if (xScreen >= 0 && static_cast<std::size_t>(xScreen) < roots.size()) {
            // Monitors are fetched once per X screen and reused, since several Qt screens can
            // share a root and each fetch waits for the server.
            auto [entry, added] = monitorsByXScreen.try_emplace(xScreen);
            if (added)
                entry->second = monitorsOfRoot(roots[static_cast<std::size_t>(xScreen)]);
            const auto& monitors = entry->second;
            if (const auto match = matchMonitor(monitors, screen->name(), native.topLeft())) {
                // RandR's rectangle is exact where scaling back from Qt's may not be: a logical
                // width of 1707 at ratio 1.5 is 2560.5 and rounds to 2561 on a monitor 2560 wide.
                // A monitor without outputs still supplies its rectangle, but the identifier then
                // comes from the hash.
                rootRect = monitors[*match].rootRect;
                if (!monitors[*match].outputs.empty())
                    id = monitors[*match].outputs.front();
            }
        }
        if (id == 0)
            id = fallbackDisplayID(screen->name(), native);
        // Two Qt screens on one output would share one window: keep the first.
        if (!taken.insert(id).second)
            continue;

        const QRect nativeAvailable =
            nativeRect(screen->availableGeometry(), logical, ratio).translated(rootRect.topLeft() - native.topLeft());
        ScreenDescription description;
        description.screen = screen;
        description.displayID = id;
        description.frame = coordinates.rootToScreen(QRectF(rootRect));
        // The intersection trims the available area if rounding pushed it past the monitor's edge.
        description.visibleFrame = coordinates.rootToScreen(QRectF(nativeAvailable.intersected(rootRect)));
        description.scale = 1.0;
        // Stays in Qt's logical units, unlike the two frames above, which are built from native
        // pixels.
        description.windowGeometry = logical;
        result.push_back(description);
    }
    // Events that came in while this waited for replies no longer make the
    // descriptor readable: they are looked at from the event loop.
    if (x_ && x_->layoutChangeCount() != seenLayoutChanges_)
        QMetaObject::invokeMethod(const_cast<SystemScreenList*>(this), &SystemScreenList::takeLayoutEvents,
                                  Qt::QueuedConnection);
    return result;
}

std::optional<std::size_t> SystemScreenList::matchMonitor(const std::vector<Monitor>& monitors, const QString& name,
                                                          QPoint nativeTopLeft)
{
    std::optional<std::size_t> sameCorner;
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        if (monitors[i].rootRect.topLeft() != nativeTopLeft)
            continue;
        // The name decides between monitors that share a corner, as mirrored ones do. With "DP-1"
        // and "HDMI-1" both at (0, 0), "HDMI-1" gives index 1, while a name matching neither gives
        // index 0, the first at that corner.
        if (monitors[i].name == name)
            return i;
        if (!sameCorner)
            sameCorner = i;
    }
    return sameCorner;
}

// The geometry is part of the hash, so a screen that moves or changes resolution gets a new
// identifier.
std::uint32_t SystemScreenList::fallbackDisplayID(const QString& name, const QRect& nativeGeometry)
{
    // FNV-1a over the name and the four edges.
    std::uint32_t hash = 2166136261u;
    const auto mix = [&hash](std::uint32_t byte) {
        hash ^= byte & 0xFFu;
        hash *= 16777619u;
    };
    for (const char c : name.toUtf8())
        mix(static_cast<unsigned char>(c));
    // Each value adds four bytes, lowest first, so the result does not depend on the machine's
    // byte order.
    for (const int value : {nativeGeometry.x(), nativeGeometry.y(), nativeGeometry.width(), nativeGeometry.height()})
        for (int shift = 0; shift < 32; shift += 8)
            mix(static_cast<std::uint32_t>(value) >> shift);
    // 0 means "no display" and the top two values are reserved (the preview).
    if (hash == 0 || hash >= 0xFFFFFFFEu)
        hash = 1 + (hash & 0xFFFFu);
    // Reserved values have been moved by now: 0 became 1, 0xFFFFFFFE became 0xFFFF and 0xFFFFFFFF
    // became 0x10000.
    return hash;
}

QRect SystemScreenList::nativeRect(const QRect& logical, const QRect& logicalScreen, double devicePixelRatio)
{
    const QPointF origin = logicalScreen.topLeft();
    // Only the offset from the screen's corner is scaled. For a screen at (1920, 0) with ratio 2,
    // a logical rectangle at (1920, 30) sized 1280 by 690 lands at (1920, 60) sized 2560 by 1380.
    const QPointF topLeft = origin + (QPointF(logical.topLeft()) - origin) * devicePixelRatio;
    const QSizeF size = QSizeF(logical.size()) * devicePixelRatio;
    return {topLeft.toPoint(), size.toSize()};
}

} // namespace halcyonite::platform
