/*
 * Builds a front-to-back snapshot of the windows on screen from the window manager's stacking list
 * and each window's own replies. copyOnScreenWindows sends the questions for the whole list
 * through ask, then collects them in the same order through answer, which turns raw replies into
 * WindowFacts. Those facts decide whether a window is kept, which layer it gets and where its
 * bounds lie once converted from root coordinates. The active window is read last, with round
 * trips of its own.
 */
#include "platform/WindowList.h"

#include "platform/X11Connection.h"

#include <algorithm>
#include <string>
#include <utility>

namespace halcyonite::platform {

namespace {

// The atoms one read needs, interned once per connection (the connection
// caches them).
struct Atoms {
    xcb_atom_t clientListStacking, activeWindow, pid, frameExtents, opacity;
    xcb_atom_t windowType, typeDesktop, typeDock;
    std::vector<xcb_atom_t> popupTypes;
    xcb_atom_t state, stateHidden, stateAbove;

    explicit Atoms(X11Connection& x)
        : clientListStacking(x.atom("_NET_CLIENT_LIST_STACKING")),
          activeWindow(x.atom("_NET_ACTIVE_WINDOW")),
          pid(x.atom("_NET_WM_PID")),
          frameExtents(x.atom("_NET_FRAME_EXTENTS")),
          opacity(x.atom("_NET_WM_WINDOW_OPACITY")),
          windowType(x.atom("_NET_WM_WINDOW_TYPE")),
          typeDesktop(x.atom("_NET_WM_WINDOW_TYPE_DESKTOP")),
          typeDock(x.atom("_NET_WM_WINDOW_TYPE_DOCK")),
          state(x.atom("_NET_WM_STATE")),
          stateHidden(x.atom("_NET_WM_STATE_HIDDEN")),
          stateAbove(x.atom("_NET_WM_STATE_ABOVE"))
    {
        for (const char* name :
             {"_NET_WM_WINDOW_TYPE_DROPDOWN_MENU", "_NET_WM_WINDOW_TYPE_POPUP_MENU", "_NET_WM_WINDOW_TYPE_TOOLTIP",
              "_NET_WM_WINDOW_TYPE_NOTIFICATION", "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_WINDOW_TYPE_DND"})
            popupTypes.push_back(x.atom(name));
    }
};

// Only sends the request; the cookie has to be redeemed later, here through values32. The length
// limit counts 32-bit units, so at most 1024 items come back.
xcb_get_property_cookie_t askProperty(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type)
{
    return xcb_get_property(c, 0, w, property, type, 0, 1024);
}

// Waits for one reply. A missing property, another type or format and a vanished window all give
// the same empty list, so callers treat them alike.
std::vector<std::uint32_t> values32(xcb_connection_t* c, xcb_get_property_cookie_t cookie, xcb_atom_t type)
{
    XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c, cookie, nullptr));
    if (!reply || reply->type != type || reply->format != 32)
        return {};
    const auto* items = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: four frame extents arrive as 16 bytes and give 16 / 4 = 4 items.
    return {items, items + xcb_get_property_value_length(reply.get()) / 4};
}

bool contains(const std::vector<std::uint32_t>& values, xcb_atom_t atom)
{
    // An atom that could not be interned is XCB_ATOM_NONE, and without this test it would match a
    // zero item in a property.
    return atom != XCB_ATOM_NONE && std::find(values.begin(), values.end(), atom) != values.end();
}

// Every question about one window, sent before any answer is awaited so a
// whole stack costs one round trip.
struct WindowQuestions {
    xcb_window_t window;
    xcb_get_window_attributes_cookie_t attributes;
    xcb_get_geometry_cookie_t geometry;
    // Where the window's own 0, 0 lies on the root. The geometry reply can't tell this, since its
    // position is relative to the parent, which may be a window manager's frame.
    xcb_translate_coordinates_cookie_t origin;
    xcb_get_property_cookie_t pid, frameExtents, type, state, opacity;
};

// The values follow the member order of WindowQuestions. The five property cookies share one type,
// so swapping two of them would still compile and silently mix up the answers.
WindowQuestions ask(xcb_connection_t* c, xcb_window_t root, xcb_window_t w, const Atoms& a)
{
    return {w,
            xcb_get_window_attributes(c, w),
            xcb_get_geometry(c, w),
            xcb_translate_coordinates(c, w, root, 0, 0),
            askProperty(c, w, a.pid, XCB_ATOM_CARDINAL),
            askProperty(c, w, a.frameExtents, XCB_ATOM_CARDINAL),
            askProperty(c, w, a.windowType, XCB_ATOM_ATOM),
            askProperty(c, w, a.state, XCB_ATOM_ATOM),
            askProperty(c, w, a.opacity, XCB_ATOM_CARDINAL)};
}

struct WindowFacts {
    bool viewable = false;
    QRectF boundsInRoot;
    std::optional<std::int32_t> pid;
    std::vector<std::uint32_t> types, states;
    std::optional<double> alpha;
};

// Every reply is collected, also after a failure, so none is left queued.
std::optional<WindowFacts> answer(xcb_connection_t* c, const WindowQuestions& q)
{
    XcbReply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(c, q.attributes, nullptr));
    XcbReply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, q.geometry, nullptr));
    XcbReply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(c, q.origin, nullptr));
    WindowFacts facts;
    const auto pid = values32(c, q.pid, XCB_ATOM_CARDINAL);
    const auto extents = values32(c, q.frameExtents, XCB_ATOM_CARDINAL);
    facts.types = values32(c, q.type, XCB_ATOM_ATOM);
    facts.states = values32(c, q.state, XCB_ATOM_ATOM);
    const auto opacity = values32(c, q.opacity, XCB_ATOM_CARDINAL);
    if (!attributes || !geometry || !origin)
        return std::nullopt; // the window went away meanwhile

    facts.viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    // translate_coordinates gives the inside corner; the border and the
    // window manager's frame (left, right, top, bottom) belong to the window.
    const double border = geometry->border_width;
    double x = origin->dst_x - border, y = origin->dst_y - border;
    double width = geometry->width + 2 * border, height = geometry->height + 2 * border;
    // With the inside corner at 105, 130, no border, a size of 800 x 600 and extents 5, 5, 30, 5,
    // the result is 810 x 635 at 100, 100. Any other number of extents is ignored, which leaves
    // the window with just its border.
    if (extents.size() == 4) {
        x -= extents[0];
        y -= extents[2];
        // Converted to double before adding, so the sum is not formed in 32-bit unsigned
        // arithmetic, where it could wrap.
        width += double(extents[0]) + extents[1];
        height += double(extents[2]) + extents[3];
    }
    facts.boundsInRoot = QRectF(x, y, width, height);
    if (!pid.empty())
        facts.pid = std::int32_t(pid.front());
    // The property spans the full 32-bit range: 0xFFFFFFFF gives 1.0 and 0x7FFFFFFF about 0.5.
    // Without it alpha stays empty rather than becoming 1.
    if (!opacity.empty())
        facts.alpha = double(opacity.front()) / 0xFFFFFFFFu;
    return facts;
}

// The order of the tests is the precedence: a dock that is also kept above others gets 20, not 3,
// and a tooltip kept above gets 101.
int layerOf(const WindowFacts& facts, const Atoms& a)
{
    if (contains(facts.types, a.typeDock))
        return WindowLayer::panel;
    for (xcb_atom_t popup : a.popupTypes)
        if (contains(facts.types, popup))
            return WindowLayer::popup;
    if (contains(facts.states, a.stateAbove))
        return WindowLayer::above;
    return WindowLayer::normal;
}

// The two facts are independent: a desktop window that names no process still sets isDesktop. A
// failed read leaves the defaults in place.
FrontmostApplication readFrontmost(X11Connection& x, const Atoms& a)
{
    FrontmostApplication frontmost;
    const auto active = x.property32(x.root(), a.activeWindow, XCB_ATOM_WINDOW);
    if (!active || active->empty() || active->front() == XCB_WINDOW_NONE)
        return frontmost;
    const xcb_window_t window = active->front();
    if (const auto pid = x.property32(window, a.pid, XCB_ATOM_CARDINAL); pid && !pid->empty())
        frontmost.pid = std::int32_t(pid->front());
    if (const auto types = x.property32(window, a.windowType, XCB_ATOM_ATOM))
        frontmost.isDesktop = contains(*types, a.typeDesktop);
    return frontmost;
}

} // namespace

WindowList::WindowList(std::shared_ptr<X11Connection> connection) : connection_(std::move(connection)) {}

std::optional<WindowListSnapshot> WindowList::copyOnScreenWindows() const
{
    if (!connection_ || connection_->isBroken())
        return std::nullopt;
    X11Connection& x = *connection_;
    const Atoms atoms(x);
    // A list that is present but empty is not a failure: it leads to a snapshot without windows,
    // while a missing list gives none at all.
    const auto stacking = x.property32(x.root(), atoms.clientListStacking, XCB_ATOM_WINDOW);
    if (!stacking)
        return std::nullopt;

    xcb_connection_t* c = x.raw();
    std::vector<WindowQuestions> questions;
    questions.reserve(stacking->size());
    // The stacking list runs bottom to top; the engine reads front to back.
    for (auto it = stacking->rbegin(); it != stacking->rend(); ++it)
        questions.push_back(ask(c, x.root(), *it, atoms));

    // One copy of the layout serves the whole loop, so all bounds and primaryHeight agree with
    // each other even if the displays change meanwhile.
    const DesktopCoordinates space = x.coordinates();
    WindowListSnapshot snapshot;
    snapshot.primaryHeight = space.primaryInRoot.height();
    for (const WindowQuestions& q : questions) {
        const auto facts = answer(c, q);
        // answer has already collected all the replies of this window, so skipping it here leaves
        // nothing queued. The hidden state is tested besides viewability because a window manager
        // can mark a window hidden and still keep it mapped.
        if (!facts || !facts->viewable || contains(facts->states, atoms.stateHidden)
            || contains(facts->types, atoms.typeDesktop))
            continue; // not on screen, or the desktop itself
        snapshot.windows.push_back(
            {q.window, facts->pid, space.rootToWindowList(facts->boundsInRoot), layerOf(*facts, atoms), facts->alpha});
    }
    snapshot.frontmost = readFrontmost(x, atoms);
    return snapshot;
}

} // namespace halcyonite::platform
