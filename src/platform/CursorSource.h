#pragma once
// Where the pointer is, asked of the X server when the frame loop wants it.
// The answer is in the window-list space: points, origin at the top-left
// corner of the primary display, y down.

#include <QPointF>

#include <memory>
#include <optional>

namespace halcyonite::platform {

class X11Connection;

class CursorSource {
public:
    explicit CursorSource(std::shared_ptr<X11Connection> connection);

    // No value when there is no X server or it does not answer.
    std::optional<QPointF> position() const;

private:
    std::shared_ptr<X11Connection> connection_;
};

} // namespace halcyonite::platform
