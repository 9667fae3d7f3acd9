#pragma once
// The screens as Qt and the X server report them.
//
// Qt gives the screens, their order and their change signals; RandR gives each
// screen its identifier, the id of its output, which stays the same while the
// output is connected (Qt's screen names need not be unique: a virtual server
// calls every screen "screen"). Frames are carried into the screens' global
// space with the same DesktopCoordinates the cursor and the window list use,
// anchored at the primary display of the default X screen. Screens of further
// X screens (a separate root each, no shared space) are placed with the same
// anchor in their own root's coordinates.
//
// Without an X server (another Qt platform) each screen is identified by a
// hash of its name and geometry and placed from Qt's geometry.
//
// Changes from Qt (screens added or removed, geometry, available geometry,
// dots per inch, the primary) and the X server's layout events on the list's
// own connection (RandR, the root resized: a monitor set by hand, which Qt
// does not follow) are folded into one screensChanged per turn of the event
// loop. Main thread only.

#include "platform/ScreenList.h"

#include <QRect>
#include <QSocketNotifier>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace halcyonite::platform {

class X11Connection;

class SystemScreenList : public ScreenList {
    Q_OBJECT

public:
    // x: the list's own connection (its layout reads drain the connection's
    // events); none: the Qt-only form.
    explicit SystemScreenList(std::shared_ptr<X11Connection> x, QObject* parent = nullptr);
    ~SystemScreenList() override;

    std::vector<ScreenDescription> screens() const override;

    // One RandR monitor of a root, in root pixels.
    struct Monitor {
        QRect rootRect;
        QString name;
        std::vector<std::uint32_t> outputs;
    };
    // The monitor that is the Qt screen of this name and native top-left
    // corner: same name and corner, else the same corner; none when no
    // monitor is at that corner.
    static std::optional<std::size_t> matchMonitor(const std::vector<Monitor>& monitors, const QString& name,
                                                   QPoint nativeTopLeft);
    // A stable identifier for a screen RandR does not know: never 0 and never
    // the preview's reserved identifier.
    static std::uint32_t fallbackDisplayID(const QString& name, const QRect& nativeGeometry);
    // Qt keeps a screen's top-left corner in device pixels and scales its
    // size (and the offsets inside it) by the device-pixel ratio.
    static QRect nativeRect(const QRect& logical, const QRect& logicalScreen, double devicePixelRatio);

private:
    void watch(QScreen* screen);
    // Emits (folded) when the connection took in layout events since last
    // seen.
    void takeLayoutEvents();
    void scheduleChanged();
    std::vector<Monitor> monitorsOfRoot(std::uint32_t root) const;
    std::vector<int> xScreenNumbers(const QList<QScreen*>& screens) const;

    std::shared_ptr<X11Connection> x_;
    std::unique_ptr<QSocketNotifier> layoutEvents_;
    // Layout event batches already answered with screensChanged.
    std::uint64_t seenLayoutChanges_ = 0;
    bool hasMonitors_ = false;
    bool changeScheduled_ = false;
};

} // namespace halcyonite::platform
