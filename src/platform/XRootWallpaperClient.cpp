/*
 * Puts a picture on the root window of a numbered X screen with plain xcb requests. Each public
 * call that needs the server opens a connection of its own and drops it on return, so nothing but
 * the display name is shared between calls. Setting a picture scales it, uploads it into a new
 * pixmap, releases the pixmap of the setter before, then installs and publishes the new one. The
 * close-down mode and a final round trip must come before the connection closes.
 */
#include "platform/XRootWallpaperClient.h"

#include "platform/X11Connection.h"

#include <QImage>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace halcyonite::platform {

namespace {

struct Disconnect {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};
using Connection = std::unique_ptr<xcb_connection_t, Disconnect>;

// Counts along the server's screens until the wanted index. A negative or too large number runs
// off the end and gives null. The result points into the connection's setup data, so it must not
// be used after the connection closes.
xcb_screen_t* screenNumber(xcb_connection_t* c, int number)
{
    auto it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; it.rem; ++i, xcb_screen_next(&it))
        if (i == number)
            return it.data;
    return nullptr;
}

int screenCount(xcb_connection_t* c)
{
    return xcb_setup_roots_length(xcb_get_setup(c));
}

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    // The 0 asks the server to create the atom if it is unknown, so XCB_ATOM_NONE comes back only
    // when the round trip itself fails.
    XcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : XCB_ATOM_NONE;
}

std::optional<xcb_pixmap_t> pixmapProperty(xcb_connection_t* c, xcb_window_t root, xcb_atom_t property)
{
    // Offset 0 and length 1 ask for a single 32-bit unit, hence the test for 4 bytes. A property
    // that is not set has no type and fails the type test.
    XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, property, XCB_ATOM_PIXMAP, 0, 1), nullptr));
    if (!reply || reply->type != XCB_ATOM_PIXMAP || reply->format != 32
        || xcb_get_property_value_length(reply.get()) != 4)
        return std::nullopt;
    return *static_cast<const xcb_pixmap_t*>(xcb_get_property_value(reply.get()));
}

} // namespace

XRootWallpaperClient::XRootWallpaperClient(std::string displayName) : displayName_(std::move(displayName)) {}

Expected<QStringList> XRootWallpaperClient::screens()
{
    Connection c(xcb_connect(displayName_.empty() ? nullptr : displayName_.c_str(), nullptr));
    QStringList screens;
    // xcb_connect returns an object even when it fails, so the error has to be asked for, and the
    // object still needs disconnecting.
    if (xcb_connection_has_error(c.get()))
        return Expected<QStringList>::failure("no X server to set the desktop picture on");
    for (int i = 0; i < screenCount(c.get()); ++i)
        screens << QString::number(i);
    return screens;
}

std::optional<DesktopWallpaperClient::Options> XRootWallpaperClient::desktopImageOptions(const QString& screen)
{
    bool isNumber = false;
    // Only the parse matters here. A number without a screen, such as "7" on a one-screen server,
    // still gets empty options.
    screen.toInt(&isNumber);
    if (!isNumber)
        return std::nullopt;
    // The root has no options of its own to keep.
    return Options{};
}

Status XRootWallpaperClient::setDesktopImage(const QString& imagePath, const QString& screen, const Options&)
{
    bool isNumber = false;
    const int number = screen.toInt(&isNumber);
    if (!isNumber)
        return {};
    Connection c(xcb_connect(displayName_.empty() ? nullptr : displayName_.c_str(), nullptr));
    if (xcb_connection_has_error(c.get()))
        return Status::failure("cannot connect to the X server");
    xcb_screen_t* xScreen = screenNumber(c.get(), number);
    // A screen that does not exist ends with the same status as success, with nothing changed.
    if (!xScreen)
        return {};
    if (xScreen->root_depth != 24 && xScreen->root_depth != 32)
        return Status::failure("the X screen's depth (" + std::to_string(xScreen->root_depth)
                               + " bits) takes no true-colour picture");
    QImage image(imagePath);
    if (image.isNull())
        return Status::failure("cannot read the picture " + imagePath.toStdString());
    const int width = xScreen->width_in_pixels;
    const int height = xScreen->height_in_pixels;
    image = image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_RGB32);

    const xcb_window_t root = xScreen->root;
    const xcb_pixmap_t pixmap = xcb_generate_id(c.get());
    // The pixmap takes the root's own depth, because X rejects a window background of another
    // depth.
    xcb_create_pixmap(c.get(), xScreen->root_depth, pixmap, root, std::uint16_t(width), std::uint16_t(height));
    const xcb_gcontext_t gc = xcb_generate_id(c.get());
    xcb_create_gc(c.get(), gc, pixmap, 0, nullptr);
    // In strips that fit the server's largest request.
    const std::uint32_t maxBytes = xcb_get_maximum_request_length(c.get()) * 4 - 64;
    const int stride = int(image.bytesPerLine());
    // A 1920 pixel wide image has a stride of 7680 bytes. With a limit of 65535 units, maxBytes is
    // 262076 and a strip holds 34 rows, so 1080 rows take 32 strips, the last of 26 rows. The
    // minimum of 1 keeps the loop advancing.
    const int rowsPerStrip = std::max(1, int(maxBytes / std::uint32_t(stride)));
    for (int y = 0; y < height; y += rowsPerStrip) {
        const int rows = std::min(rowsPerStrip, height - y);
        xcb_put_image(c.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, std::uint16_t(width), std::uint16_t(rows), 0,
                      std::int16_t(y), 0, xScreen->root_depth, std::uint32_t(stride * rows), image.constScanLine(y));
    }
    xcb_free_gc(c.get(), gc);

    const xcb_atom_t rootPixmap = atom(c.get(), "_XROOTPMAP_ID");
    const xcb_atom_t setRootPixmap = atom(c.get(), "ESETROOT_PMAP_ID");
    // A pixmap an earlier setter kept alive is let go, as root setters do.
    const auto earlier = pixmapProperty(c.get(), root, setRootPixmap);
    // Both properties must agree before the client behind the pixmap is killed. They are read
    // before being replaced below, or the old id would be lost.
    if (earlier && earlier == pixmapProperty(c.get(), root, rootPixmap))
        xcb_kill_client(c.get(), *earlier);

    xcb_change_window_attributes(c.get(), root, XCB_CW_BACK_PIXMAP, &pixmap);
    // Changing the background does not repaint the window. A clear with zero width and height
    // reaches to the far edges and draws it.
    xcb_clear_area(c.get(), 0, root, 0, 0, 0, 0);
    for (const xcb_atom_t property : {rootPixmap, setRootPixmap})
        xcb_change_property(c.get(), XCB_PROP_MODE_REPLACE, root, property, XCB_ATOM_PIXMAP, 32, 1, &pixmap);
    xcb_set_close_down_mode(c.get(), XCB_CLOSE_DOWN_RETAIN_PERMANENT);
    // Waiting for any reply makes sure the server has worked through the requests queued before
    // it.
    XcbReply<xcb_get_input_focus_reply_t> sync(
        xcb_get_input_focus_reply(c.get(), xcb_get_input_focus(c.get()), nullptr));
    if (xcb_connection_has_error(c.get()) || !sync)
        return Status::failure("the X server refused the root picture");
    return {};
}

} // namespace halcyonite::platform
