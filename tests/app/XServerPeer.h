#pragma once
// The X server as another program sees it: windows by title, whether they
// are mapped, their sizes and atoms, the desktop windows on each screen, and
// the close request a window manager sends. For tests and benchmarks that
// start the application and look at it from outside.

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace halcyonite::test {

struct XcbDisconnect {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};
struct Free {
    void operator()(void* p) const { std::free(p); }
};

class XServer {
public:
    // display: a server other than $DISPLAY's (":3", say).
    explicit XServer(const char* display = nullptr) : connection_(xcb_connect(display, nullptr))
    {
        if (xcb_connection_has_error(connection_.get()))
            connection_.reset();
    }
    explicit operator bool() const { return connection_ != nullptr; }
    // For a peer that makes windows of its own on the server.
    xcb_connection_t* connection() const { return c(); }

    xcb_atom_t atom(const char* name)
    {
        std::unique_ptr<xcb_intern_atom_reply_t, Free> reply(xcb_intern_atom_reply(
            c(), xcb_intern_atom(c(), 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
        return reply ? reply->atom : 0;
    }

    // Every window below the roots whose WM_NAME is `name`.
    std::vector<xcb_window_t> windowsNamed(const std::string& name)
    {
        std::vector<xcb_window_t> found;
        for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c())); it.rem; xcb_screen_next(&it))
            collect(it.data->root, name, found);
        return found;
    }

    bool isViewable(xcb_window_t window)
    {
        std::unique_ptr<xcb_get_window_attributes_reply_t, Free> reply(
            xcb_get_window_attributes_reply(c(), xcb_get_window_attributes(c(), window), nullptr));
        return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    std::pair<int, int> size(xcb_window_t window)
    {
        std::unique_ptr<xcb_get_geometry_reply_t, Free> reply(
            xcb_get_geometry_reply(c(), xcb_get_geometry(c(), window), nullptr));
        return reply ? std::pair<int, int>{reply->width, reply->height} : std::pair<int, int>{0, 0};
    }

    // How many different pixel values the window shows (read back from the
    // server, as a screenshot would); 0 when it cannot be read.
    std::size_t distinctPixels(xcb_window_t window)
    {
        const auto [width, height] = size(window);
        std::unique_ptr<xcb_get_image_reply_t, Free> reply(xcb_get_image_reply(
            c(),
            xcb_get_image(c(), XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, static_cast<std::uint16_t>(width),
                          static_cast<std::uint16_t>(height), ~0u),
            nullptr));
        if (!reply || reply->depth < 24)
            return 0;
        const auto* pixels = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(reply.get()));
        const int count = xcb_get_image_data_length(reply.get()) / 4;
        std::set<std::uint32_t> seen;
        for (int i = 0; i < count && seen.size() < 64; i += 7)
            seen.insert(pixels[i] & 0xffffffu);
        return seen.size();
    }

    std::vector<xcb_atom_t> atoms(xcb_window_t window, const char* property)
    {
        std::unique_ptr<xcb_get_property_reply_t, Free> reply(xcb_get_property_reply(
            c(), xcb_get_property(c(), 0, window, atom(property), XCB_ATOM_ATOM, 0, 64), nullptr));
        if (!reply || reply->format != 32)
            return {};
        const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        return {data, data + xcb_get_property_value_length(reply.get()) / 4};
    }

    // A CARDINAL property's 32-bit values whole (e.g. _NET_WM_ICON); empty
    // when the window has none.
    std::vector<std::uint32_t> cardinals(xcb_window_t window, const char* property)
    {
        std::unique_ptr<xcb_get_property_reply_t, Free> reply(xcb_get_property_reply(
            c(), xcb_get_property(c(), 0, window, atom(property), XCB_ATOM_CARDINAL, 0, UINT32_MAX / 4), nullptr));
        if (!reply || reply->format != 32)
            return {};
        const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
        return {data, data + xcb_get_property_value_length(reply.get()) / 4};
    }

    // A WINDOW property's values (e.g. the root's _NET_CLIENT_LIST); empty
    // when the window has none.
    std::vector<xcb_window_t> windowsIn(xcb_window_t window, const char* property)
    {
        std::unique_ptr<xcb_get_property_reply_t, Free> reply(xcb_get_property_reply(
            c(), xcb_get_property(c(), 0, window, atom(property), XCB_ATOM_WINDOW, 0, UINT32_MAX / 4), nullptr));
        if (!reply || reply->format != 32)
            return {};
        const auto* data = static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
        return {data, data + xcb_get_property_value_length(reply.get()) / 4};
    }

    // The first screen's root window.
    xcb_window_t firstRoot() const { return xcb_setup_roots_iterator(xcb_get_setup(c())).data->root; }

    // Under a window manager, which reparents every window into a frame of
    // its own: the desktop windows it lists as clients that are on screen.
    std::vector<xcb_window_t> listedDesktopWindows()
    {
        std::vector<xcb_window_t> found;
        const xcb_atom_t desktopType = atom("_NET_WM_WINDOW_TYPE_DESKTOP");
        for (const xcb_window_t w : windowsIn(firstRoot(), "_NET_CLIENT_LIST")) {
            const auto types = atoms(w, "_NET_WM_WINDOW_TYPE");
            if (isViewable(w) && std::find(types.begin(), types.end(), desktopType) != types.end())
                found.push_back(w);
        }
        return found;
    }

    // On each screen, how many mapped windows say they are the desktop; with
    // `owner`, only those of that process (tests share one X server).
    std::vector<int> desktopWindowsPerScreen(std::optional<std::int64_t> owner = std::nullopt)
    {
        std::vector<int> counts;
        for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c())); it.rem; xcb_screen_next(&it)) {
            const std::vector<xcb_window_t> found = desktopWindowsOf(it.data->root);
            counts.push_back(static_cast<int>(std::count_if(
                found.begin(), found.end(), [&](xcb_window_t w) { return !owner || belongsTo(w, *owner); })));
        }
        return counts;
    }

    // Whether the window says (_NET_WM_PID, which Qt sets) it is the process's.
    bool belongsTo(xcb_window_t window, std::int64_t pid)
    {
        const auto values = cardinals(window, "_NET_WM_PID");
        return values.size() == 1 && values.front() == pid;
    }

    // The mapped windows that say they are the desktop, on every screen.
    std::vector<xcb_window_t> desktopWindows()
    {
        std::vector<xcb_window_t> found;
        for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c())); it.rem; xcb_screen_next(&it)) {
            const std::vector<xcb_window_t> onScreen = desktopWindowsOf(it.data->root);
            found.insert(found.end(), onScreen.begin(), onScreen.end());
        }
        return found;
    }

    // Each X screen's size in pixels, screen 0 first.
    std::vector<std::pair<int, int>> rootSizes()
    {
        std::vector<std::pair<int, int>> sizes;
        for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c())); it.rem; xcb_screen_next(&it))
            sizes.emplace_back(it.data->width_in_pixels, it.data->height_in_pixels);
        return sizes;
    }

    // What a window manager sends when the user clicks the close button.
    // Sets (a value) or deletes (none) a CARDINAL property on the first
    // screen's root, as a window manager publishes its state there.
    void setRootCardinal(const char* property, std::optional<std::uint32_t> value)
    {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c())).data->root;
        if (value)
            xcb_change_property(c(), XCB_PROP_MODE_REPLACE, root, atom(property), XCB_ATOM_CARDINAL, 32, 1, &*value);
        else
            xcb_delete_property(c(), root, atom(property));
        // A round trip: the change is in place when this returns.
        std::free(xcb_get_input_focus_reply(c(), xcb_get_input_focus(c()), nullptr));
    }

    void askToClose(xcb_window_t window)
    {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = atom("WM_PROTOCOLS");
        message.data.data32[0] = atom("WM_DELETE_WINDOW");
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(c(), 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
        xcb_flush(c());
    }

private:
    std::vector<xcb_window_t> desktopWindowsOf(xcb_window_t root)
    {
        std::vector<xcb_window_t> found;
        const xcb_atom_t desktopType = atom("_NET_WM_WINDOW_TYPE_DESKTOP");
        std::unique_ptr<xcb_query_tree_reply_t, Free> tree(
            xcb_query_tree_reply(c(), xcb_query_tree(c(), root), nullptr));
        const xcb_window_t* children = tree ? xcb_query_tree_children(tree.get()) : nullptr;
        for (int i = 0; tree && i < xcb_query_tree_children_length(tree.get()); ++i) {
            const auto types = atoms(children[i], "_NET_WM_WINDOW_TYPE");
            if (isViewable(children[i]) && std::find(types.begin(), types.end(), desktopType) != types.end())
                found.push_back(children[i]);
        }
        return found;
    }

    xcb_connection_t* c() const { return connection_.get(); }

    void collect(xcb_window_t window, const std::string& name, std::vector<xcb_window_t>& found)
    {
        std::unique_ptr<xcb_get_property_reply_t, Free> title(xcb_get_property_reply(
            c(), xcb_get_property(c(), 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr));
        if (title
            && std::string(static_cast<const char*>(xcb_get_property_value(title.get())),
                           static_cast<std::size_t>(xcb_get_property_value_length(title.get())))
                == name)
            found.push_back(window);
        std::unique_ptr<xcb_query_tree_reply_t, Free> tree(
            xcb_query_tree_reply(c(), xcb_query_tree(c(), window), nullptr));
        if (!tree)
            return;
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
            collect(children[i], name, found);
    }

    std::unique_ptr<xcb_connection_t, XcbDisconnect> connection_;
};

} // namespace halcyonite::test
