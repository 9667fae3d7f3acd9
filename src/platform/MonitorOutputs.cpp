/*
 * Gathers the outputs that monitor titles are made from, in two passes over one vector. RandR is
 * asked first, root by root, for each output's identifier, connector name and EDID; Qt's screens
 * follow under their fallback identifiers. A failed reply leaves a field empty or skips one root,
 * and the pass goes on.
 */
#include "platform/MonitorOutputs.h"

#include "platform/SystemScreenList.h"
#include "platform/X11Connection.h"

#include <QGuiApplication>
#include <QScreen>

#include <xcb/randr.h>

#include <algorithm>

namespace halcyonite::platform {

namespace {

// EDID blocks are 128 bytes each; a base block and a few extensions.
constexpr std::uint32_t edidLongs = 1024 / 4;

QByteArray outputEdid(xcb_connection_t* c, xcb_randr_output_t output, xcb_atom_t edidAtom)
{
    if (edidAtom == XCB_ATOM_NONE)
        return {};
    // The length counts 32-bit units: 256 of them ask for at most 1024 bytes, eight blocks.
    // Anything longer is cut off, which costs no name, as edidMonitorName reads only the first
    // block.
    XcbReply<xcb_randr_get_output_property_reply_t> reply(xcb_randr_get_output_property_reply(
        c, xcb_randr_get_output_property(c, output, edidAtom, XCB_ATOM_ANY, 0, edidLongs, false, false), nullptr));
    // A property the output lacks still gets a reply, with format 0, so this test covers that case
    // too.
    if (!reply || reply->format != 8)
        return {};
    const auto* data = reinterpret_cast<const char*>(xcb_randr_get_output_property_data(reply.get()));
    return QByteArray(data, xcb_randr_get_output_property_data_length(reply.get()));
}

void addRandrOutputs(X11Connection& x, std::vector<MonitorOutput>& outputs)
{
    xcb_connection_t* c = x.raw();
    // The connection caches and owns this reply, so it is not wrapped in XcbReply and must not be
    // freed.
    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(c, &xcb_randr_id);
    if (!randr || !randr->present)
        return;
    const xcb_atom_t edidAtom = x.atom("EDID");
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem; xcb_screen_next(&it)) {
        // The "current" request returns what the server already knows; the plain one may probe the
        // hardware, which is slow.
        XcbReply<xcb_randr_get_screen_resources_current_reply_t> resources(xcb_randr_get_screen_resources_current_reply(
            c, xcb_randr_get_screen_resources_current(c, it.data->root), nullptr));
        if (!resources)
            continue;
        const xcb_randr_output_t* ids = xcb_randr_get_screen_resources_current_outputs(resources.get());
        const int count = xcb_randr_get_screen_resources_current_outputs_length(resources.get());
        for (int i = 0; i < count; ++i) {
            MonitorOutput output;
            output.outputID = ids[i];
            XcbReply<xcb_randr_get_output_info_reply_t> info(xcb_randr_get_output_info_reply(
                c, xcb_randr_get_output_info(c, ids[i], resources->config_timestamp), nullptr));
            // Without this reply the output is still listed, with an empty connector. The name has
            // no terminating NUL, hence the explicit length.
            if (info)
                output.connector =
                    QString::fromUtf8(reinterpret_cast<const char*>(xcb_randr_get_output_info_name(info.get())),
                                      xcb_randr_get_output_info_name_length(info.get()));
            output.edid = outputEdid(c, ids[i], edidAtom);
            outputs.push_back(std::move(output));
        }
    }
}

} // namespace

std::vector<MonitorOutput> MonitorOutputs::current(const std::shared_ptr<X11Connection>& x)
{
    std::vector<MonitorOutput> outputs;
    if (x)
        addRandrOutputs(*x, outputs);
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect native =
            SystemScreenList::nativeRect(screen->geometry(), screen->geometry(), screen->devicePixelRatio());
        const std::uint32_t id = SystemScreenList::fallbackDisplayID(screen->name(), native);
        // Only identifiers are compared, so a screen RandR also lists may appear twice;
        // monitorTitles looks up only the ids it is given.
        if (std::none_of(outputs.begin(), outputs.end(), [id](const MonitorOutput& o) { return o.outputID == id; }))
            outputs.push_back({id, screen->name(), {}});
    }
    return outputs;
}

} // namespace halcyonite::platform
