#pragma once
// For tests that open the engine's desktop windows on a real X server.
//
// Including this header switches the test binary to Qt's xcb platform when
// DISPLAY names a server (X11QtPlatform.h; else the offscreen default stays
// and such tests skip), and makes the engine's GL settings before the
// application object exists, as the application does. It also gives a screen list the test
// writes itself (a test server cannot plug screens in and out), a frame tick
// the test gives by hand, and outside looks at the X windows.

#include "engine/WallpaperEngine.h"
#include "engine/FrameLoopTickSource.h"
#include "platform/ScreenList.h"
#include "platform/X11QtPlatform.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QThread>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace halcyonite::testing {

// After X11QtPlatform.h has picked the platform.
inline const bool desktopTestEnvironment = [] {
    WallpaperEngine::prepareApplication();
    return true;
}();

class ScriptedScreenList : public platform::ScreenList {
public:
    std::vector<platform::ScreenDescription> list;

    std::vector<platform::ScreenDescription> screens() const override { return list; }
    void set(std::vector<platform::ScreenDescription> screens)
    {
        list = std::move(screens);
        emit screensChanged();
    }

    // A display on Qt screen `qtScreen` at `windowGeometry` (Qt's
    // coordinates) whose frame is that rectangle flipped under a primary
    // display 720 high.
    static platform::ScreenDescription display(std::uint32_t id, int qtScreen, QRect windowGeometry)
    {
        platform::ScreenDescription d;
        const auto screens = QGuiApplication::screens();
        d.screen = screens.value(qtScreen, QGuiApplication::primaryScreen());
        d.displayID = id;
        d.windowGeometry = windowGeometry;
        d.frame = QRectF(windowGeometry.x(), 720 - windowGeometry.y() - windowGeometry.height(), windowGeometry.width(),
                         windowGeometry.height());
        d.visibleFrame = d.frame;
        return d;
    }
};

// Ticks only when the test says so.
class ManualTicks : public FrameLoopTickSource {
public:
    struct State {
        std::mutex mutex;
        std::function<void()> onFrame;
        bool running = false;
        bool paused = false;
        bool stopped = false;
        // The pace the engine asks for; ticks given by hand come regardless.
        TickPace pace;
    };

    explicit ManualTicks(std::shared_ptr<State> state) : state_(std::move(state)) {}
    void setOnFrame(std::function<void()> onFrame) override
    {
        const std::lock_guard lock(state_->mutex);
        state_->onFrame = std::move(onFrame);
    }
    void start() override
    {
        const std::lock_guard lock(state_->mutex);
        state_->running = !state_->stopped;
    }
    void stop() override
    {
        const std::lock_guard lock(state_->mutex);
        state_->running = false;
        state_->stopped = true;
    }
    void setPaused(bool paused) override
    {
        const std::lock_guard lock(state_->mutex);
        state_->paused = paused;
    }

    void setPace(TickPace pace) override
    {
        const std::lock_guard lock(state_->mutex);
        state_->pace = pace;
    }

    // One tick, as the frame timer would give it; false when it was dropped.
    static bool tick(State& state)
    {
        std::function<void()> onFrame;
        {
            const std::lock_guard lock(state.mutex);
            if (!state.running || state.paused || !state.onFrame)
                return false;
            onFrame = state.onFrame;
        }
        onFrame();
        return true;
    }

private:
    std::shared_ptr<State> state_;
};

// The X server's own view of a window, on a connection of the test's own.
class XProbe {
public:
    XProbe() : c_(xcb_connect(nullptr, nullptr)) {}
    ~XProbe() { xcb_disconnect(c_); }
    XProbe(const XProbe&) = delete;
    XProbe& operator=(const XProbe&) = delete;

    bool isViewable(xcb_window_t window) const
    {
        auto* reply = xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, window), nullptr);
        const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(reply);
        return viewable;
    }

    // Rectangles of the window's input shape; -1 when it cannot be read.
    int inputShapeRectangles(xcb_window_t window) const
    {
        auto* reply =
            xcb_shape_get_rectangles_reply(c_, xcb_shape_get_rectangles(c_, window, XCB_SHAPE_SK_INPUT), nullptr);
        const int count = reply ? static_cast<int>(reply->rectangles_len) : -1;
        std::free(reply);
        return count;
    }

    // The window's pixels as the server holds them, 32 bits each (B, G, R, x).
    std::vector<std::uint32_t> pixels(xcb_window_t window, int width, int height) const
    {
        auto* reply = xcb_get_image_reply(c_,
                                          xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                                                        std::uint16_t(width), std::uint16_t(height), ~0u),
                                          nullptr);
        std::vector<std::uint32_t> result;
        if (reply && reply->depth >= 24) {
            const auto* data = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(reply));
            result.assign(data, data + xcb_get_image_data_length(reply) / 4);
        }
        std::free(reply);
        return result;
    }

    // What xprop says of one property of the window.
    static QString xprop(xcb_window_t window, const char* property)
    {
        QProcess process;
        process.start(QStringLiteral("xprop"),
                      {QStringLiteral("-id"), QString::number(window), QString::fromLatin1(property)});
        process.waitForFinished(10000);
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

private:
    xcb_connection_t* c_;
};

// Share of pixels whose colour is not black.
inline double litShare(const std::vector<std::uint32_t>& pixels)
{
    if (pixels.empty())
        return 0.0;
    std::size_t lit = 0;
    for (const std::uint32_t p : pixels)
        lit += (p & 0x00FFFFFFu) != 0 ? 1 : 0;
    return static_cast<double>(lit) / static_cast<double>(pixels.size());
}

} // namespace halcyonite::testing
