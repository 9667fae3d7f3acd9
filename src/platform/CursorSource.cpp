#include "platform/CursorSource.h"

#include "platform/X11Connection.h"

#include <utility>

namespace halcyonite::platform {

CursorSource::CursorSource(std::shared_ptr<X11Connection> connection) : connection_(std::move(connection)) {}

std::optional<QPointF> CursorSource::position() const
{
    if (!connection_ || connection_->isBroken())
        return std::nullopt;
    xcb_connection_t* c = connection_->raw();
    XcbReply<xcb_query_pointer_reply_t> reply(
        xcb_query_pointer_reply(c, xcb_query_pointer(c, connection_->root()), nullptr));
    if (!reply)
        return std::nullopt;
    // root_x/root_y are relative to the root the pointer is on, which is this
    // screen's root unless it sits on another X screen of a multi-root server.
    return connection_->coordinates().rootToWindowList(QPointF(reply->root_x, reply->root_y));
}

} // namespace halcyonite::platform
