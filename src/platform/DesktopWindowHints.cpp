#include "platform/DesktopWindowHints.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace halcyonite::platform {

namespace {

// Qt's own hook for the EWMH window type of a window it creates (its "desktop"
// bit); with it, Qt keeps the type when it rewrites the property itself.
constexpr const char* qtWindowTypeProperty = "_q_xcb_wm_window_type";
constexpr int qtDesktopWindowType = 0x2;
constexpr std::uint32_t allDesktops = 0xFFFFFFFFu;

xcb_atom_t internAtom(xcb_connection_t* c, const char* name)
{
    const auto length = static_cast<std::uint16_t>(std::char_traits<char>::length(name));
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, length, name), nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

void setAtoms(xcb_connection_t* c, xcb_window_t window, const char* property, std::vector<xcb_atom_t> atoms)
{
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, internAtom(c, property), XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(atoms.size()), atoms.data());
}

xcb_connection_t* qtConnection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

} // namespace

Qt::WindowFlags DesktopWindowHints::windowFlags()
{
    return Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint | Qt::WindowTransparentForInput
        | Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint;
}

void DesktopWindowHints::apply(QWindow& window)
{
    window.setProperty(qtWindowTypeProperty, qtDesktopWindowType);
    window.setFlags(windowFlags());
    window.create();
    beforeShow(window);
}

void DesktopWindowHints::beforeShow(QWindow& window)
{
    xcb_connection_t* c = window.handle() ? qtConnection() : nullptr;
    if (!c)
        return;
    const auto id = static_cast<xcb_window_t>(window.winId());
    // Only "desktop": Qt adds "normal" (and a KDE override type for frameless
    // windows), which some window managers would pick instead.
    setAtoms(c, id, "_NET_WM_WINDOW_TYPE", {internAtom(c, "_NET_WM_WINDOW_TYPE_DESKTOP")});
    // Qt merges its own states (below) into these when it maps the window.
    setAtoms(c, id, "_NET_WM_STATE",
             {internAtom(c, "_NET_WM_STATE_BELOW"), internAtom(c, "_NET_WM_STATE_STICKY"),
              internAtom(c, "_NET_WM_STATE_SKIP_TASKBAR"), internAtom(c, "_NET_WM_STATE_SKIP_PAGER")});
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, internAtom(c, "_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, 32, 1,
                        &allDesktops);
    xcb_flush(c);
}

} // namespace halcyonite::platform
