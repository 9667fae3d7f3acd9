#pragma once
// Walks a window by Tab (or Shift+Tab) as a keyboard user does, noting each
// stop a person could not see or a screen reader could not name, and the
// shown controls that take the focus but that Tab never reaches.

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <set>
#include <string>
#include <vector>

namespace halcyonite::test {

// How a control reads out: its own name, or that of the control it is the
// text field of (an input inside its framed box).
inline QString accessibleName(QQuickItem* item)
{
    for (int up = 0; item && up < 3; ++up, item = item->parentItem()) {
        if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(item)) {
            const QString name = accessible->text(QAccessible::Name);
            if (!name.isEmpty())
                return name;
        }
    }
    return {};
}

inline QString describe(QQuickItem* item)
{
    QStringList path;
    for (QQuickItem* at = item; at && path.size() < 4; at = at->parentItem()) {
        if (!at->objectName().isEmpty())
            path.prepend(at->objectName());
    }
    return QStringLiteral("%1 [%2]").arg(QString::fromLatin1(item->metaObject()->className()), path.join('/'));
}

// Whether a person can see `item`: shown, and not wholly inside an
// ancestor that clips it away or has no size.
inline bool onScreen(QQuickItem* item)
{
    if (!item->isVisible() || item->width() <= 0 || item->height() <= 0)
        return false;
    for (QQuickItem* at = item->parentItem(); at; at = at->parentItem()) {
        if (at->opacity() <= 0)
            return false;
        if (at->clip()) {
            const QRectF inside = item->mapRectToItem(at, QRectF(0, 0, item->width(), item->height()));
            if (!inside.intersects(QRectF(0, 0, at->width(), at->height())))
                return false;
        }
    }
    return true;
}

inline void collectTabStops(QQuickItem* item, std::vector<QQuickItem*>& out)
{
    if (!item->isVisible() || !item->isEnabled())
        return;
    if (item->activeFocusOnTab())
        out.push_back(item);
    for (QQuickItem* child : item->childItems())
        collectTabStops(child, out);
}

struct Walk {
    std::vector<QQuickItem*> stops;
    std::vector<std::string> faults;
};

// Tabs (or Shift+Tabs) from the window's top until the focus comes back
// round, noting each stop a person could not see or a reader not name.
inline Walk walk(QQuickWindow* window, bool backwards = false)
{
    Walk result;
    window->contentItem()->forceActiveFocus();
    std::set<QQuickItem*> seen;
    for (int press = 0; press < 800; ++press) {
        QTest::keyClick(window, Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
        QQuickItem* focused = window->activeFocusItem();
        if (!focused || focused == window->contentItem()) {
            result.faults.push_back("Tab left the controls after " + std::to_string(press) + " stops");
            break;
        }
        if (!seen.insert(focused).second) {
            if (!result.stops.empty() && focused == result.stops.back())
                result.faults.push_back("Tab stays in: " + describe(focused).toStdString());
            break;
        }
        result.stops.push_back(focused);
        if (!onScreen(focused))
            result.faults.push_back("hidden stop: " + describe(focused).toStdString());
        else if (accessibleName(focused).isEmpty())
            result.faults.push_back("no accessible name: " + describe(focused).toStdString());
    }
    return result;
}

// The shown controls that take the focus but that Tab never reached.
inline std::vector<std::string> unreached(QQuickWindow* window, const Walk& walked)
{
    std::vector<QQuickItem*> stops;
    collectTabStops(window->contentItem(), stops);
    const std::set<QQuickItem*> reached(walked.stops.begin(), walked.stops.end());
    std::vector<std::string> out;
    for (QQuickItem* stop : stops)
        if (onScreen(stop) && !reached.count(stop))
            out.push_back("not reached by Tab: " + describe(stop).toStdString());
    return out;
}

inline std::string join(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines)
        text += "  " + line + "\n";
    return text;
}

} // namespace halcyonite::test
