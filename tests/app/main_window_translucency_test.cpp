// The main window see-through over a compositing manager and opaque without
// one, on the test X server: the window's X visual and properties are read
// back from the server as a compositor would read them. The compositor is
// played by a connection of the test's own owning the screen's selection.

#include "app/MainWindow.h"
#include "app/MainWindowContent.h"
#include "app/XServerPeer.h"
#include "scenes/SceneLibraryStore.h"
#include "SettingsStoreOnFile.h"

#include <QQuickItem>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace halcyonite {
namespace {

struct FreeReply {
    void operator()(void* p) const { std::free(p); }
};

// A connection of its own, as another program on the display.
class XPeer {
public:
    XPeer() : connection_(xcb_connect(nullptr, &screenNumber_))
    {
        if (xcb_connection_has_error(connection_))
            return;
        auto it = xcb_setup_roots_iterator(xcb_get_setup(connection_));
        for (int i = 0; i < screenNumber_; ++i)
            xcb_screen_next(&it);
        root_ = it.data->root;
    }
    ~XPeer() { xcb_disconnect(connection_); }
    bool ok() const { return root_ != XCB_WINDOW_NONE; }

    xcb_atom_t atom(const std::string& name)
    {
        std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> reply(xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, std::uint16_t(name.size()), name.c_str()), nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    // Owns _NET_WM_CM_S<n> as a compositing manager does, until released.
    void becomeCompositor()
    {
        manager_ = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, manager_, root_, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_set_selection_owner(connection_, manager_, atom("_NET_WM_CM_S" + std::to_string(screenNumber_)),
                                XCB_CURRENT_TIME);
        sync();
    }
    void stopCompositor()
    {
        xcb_destroy_window(connection_, manager_);
        sync();
    }

    int depth(xcb_window_t window)
    {
        std::unique_ptr<xcb_get_geometry_reply_t, FreeReply> reply(
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
        return reply ? reply->depth : 0;
    }
    bool hasProperty(xcb_window_t window, const char* name)
    {
        std::unique_ptr<xcb_get_property_reply_t, FreeReply> reply(xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, atom(name), XCB_ATOM_ANY, 0, 16), nullptr));
        return reply && reply->type != XCB_ATOM_NONE;
    }
    // The pixel the server holds for the window at (x, y), as 0xRRGGBB.
    std::optional<std::uint32_t> pixel(xcb_window_t window, int x, int y)
    {
        std::unique_ptr<xcb_get_image_reply_t, FreeReply> reply(xcb_get_image_reply(
            connection_,
            xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, std::int16_t(x), std::int16_t(y), 1, 1, ~0u),
            nullptr));
        if (!reply || xcb_get_image_data_length(reply.get()) < 4)
            return std::nullopt;
        return *reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(reply.get())) & 0xffffffu;
    }

private:
    void sync() { std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr)); }

    int screenNumber_ = 0;
    xcb_connection_t* connection_;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    xcb_window_t manager_ = XCB_WINDOW_NONE;
};

class MainWindowTranslucency : public test::SettingsStoreOnFile {
protected:
    void SetUp() override
    {
        if (!peer.ok())
            GTEST_SKIP() << "needs the test X server";
        seeded.push_back({"onboarding_completed_v3", true});
        store = makeStore();
        SceneLibraryStore::Options options;
        options.libraryDirectory = (home.path() + "/library").toStdString();
        library = std::make_unique<SceneLibraryStore>(options);
    }

    // The window as the application makes it, with its content, shown.
    void show(MainWindow& window)
    {
        content =
            std::make_unique<MainWindowContent>(MainWindowContent::Parts{window, *store, *library, *defaults, nullptr});
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    QColor backdropColor() const
    {
        QQuickItem* backdrop = content->view()->findChild<QQuickItem*>(QStringLiteral("backdrop"));
        return backdrop ? backdrop->property("color").value<QColor>() : QColor();
    }

    XPeer peer;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<SceneLibraryStore> library;
    std::unique_ptr<MainWindowContent> content;
};

TEST_F(MainWindowTranslucency, OverACompositorTheWindowHasAnAlphaChannelAndAsksForBlur)
{
    peer.becomeCompositor();
    MainWindow window;
    EXPECT_TRUE(window.isTranslucent());
    EXPECT_EQ(window.requestedFormat().alphaBufferSize(), 8) << "asked for before the surface is made";
    show(window);
    const auto id = xcb_window_t(window.winId());
    EXPECT_EQ(peer.depth(id), 32) << "an ARGB visual: the compositor can draw it see-through";
    EXPECT_TRUE(peer.hasProperty(id, "_KDE_NET_WM_BLUR_BEHIND_REGION"));
    EXPECT_EQ(window.color().alpha(), 0) << "the window clears to transparent";
    EXPECT_LT(backdropColor().alphaF(), 1.0) << "the backdrop lets the blurred desktop through";

    // Asked again after the window was hidden and shown.
    window.hide();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(peer.hasProperty(id, "_KDE_NET_WM_BLUR_BEHIND_REGION"));
    content.reset();
    peer.stopCompositor();
}

TEST_F(MainWindowTranslucency, WithoutACompositorTheBackgroundIsTheOpaqueFill)
{
    MainWindow window;
    EXPECT_FALSE(window.isTranslucent());
    EXPECT_LE(window.requestedFormat().alphaBufferSize(), 0);
    show(window);
    const auto id = xcb_window_t(window.winId());
    EXPECT_EQ(peer.depth(id), 24);
    EXPECT_FALSE(peer.hasProperty(id, "_KDE_NET_WM_BLUR_BEHIND_REGION"));
    EXPECT_EQ(window.color().alpha(), 255);
    EXPECT_EQ(backdropColor().alphaF(), 1.0);

    // What the server shows where nothing but the backdrop lies: the fill
    // under its tint, every pixel opaque.
    window.applyAppearance(UIAppearanceMode::dark);
    const QImage frame = window.grabWindow();
    ASSERT_FALSE(frame.isNull());
    const QPoint corner(frame.width() - 2, frame.height() - 2);
    EXPECT_EQ(frame.pixelColor(corner).alpha(), 255);
    // The window presents the dark frame on its next frame; the server
    // shows the light one until then.
    const auto expected = frame.pixelColor(corner).rgb() & 0xffffffu;
    std::optional<std::uint32_t> shown;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        shown = peer.pixel(id, corner.x(), corner.y());
        return shown && *shown == expected;
    })) << "the server shows "
        << (shown ? QString::number(*shown, 16).toStdString() : "nothing") << ", not "
        << QString::number(expected, 16).toStdString();
}

} // namespace
} // namespace halcyonite
