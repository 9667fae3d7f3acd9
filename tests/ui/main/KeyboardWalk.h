#pragma once
// Walks a window by Tab (or Shift+Tab) as a keyboard user does, noting each
// stop a person could not see or a screen reader could not name, and the
// shown controls that take the focus but that Tab never reaches; and what a
// stop does with the keys that press it.

#include <QAccessible>
#include <QMetaMethod>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <optional>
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

// The signal a control sends for its action, where it has one: a button's
// `clicked`, a picker trigger's `activated`, a switch's `toggled`.
inline QMetaMethod actionSignal(const QQuickItem* control)
{
    const QMetaObject* meta = control->metaObject();
    for (const char* signature : {"clicked()", "activated()", "toggled(bool)", "toggled()"})
        if (const int index = meta->indexOfSignal(signature); index >= 0)
            return meta->method(index);
    return {};
}

// Whether the control has an action a screen reader runs (press, toggle),
// and whether it is a push button (whose action Return and Enter run too).
struct Actionable {
    bool acts = false;
    bool pushButton = false;
};

inline Actionable actionable(QQuickItem* control)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    if (!accessible || !accessible->actionInterface())
        return {};
    const QStringList actions = accessible->actionInterface()->actionNames();
    const QAccessible::Role role = accessible->role();
    return {actions.contains(QAccessibleActionInterface::pressAction())
                || actions.contains(QAccessibleActionInterface::toggleAction()),
            role == QAccessible::Button || role == QAccessible::ButtonMenu || role == QAccessible::ButtonDropDown};
}

// Notes a key press handed on to an item: the control below it let it pass.
class KeyHandedOn : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            handedOn = true;
        return false;
    }
    bool handedOn = false;
};

// Presses `key` on `control`, focused as Tab focuses it, and says what was
// wrong, if anything: the key must stay with the control (it, or what it
// says in `Keys`, takes it: no item around it is handed it), and a control
// with an action signal must send it once.
inline std::string keyFault(QQuickWindow* window, QQuickItem* control, Qt::Key key)
{
    control->forceActiveFocus(Qt::TabFocusReason);
    if (window->activeFocusItem() != control)
        return "does not take the focus back";
    KeyHandedOn handedOn;
    std::vector<QPointer<QQuickItem>> around;
    for (QQuickItem* up = control->parentItem(); up; up = up->parentItem()) {
        up->installEventFilter(&handedOn);
        around.emplace_back(up);
    }
    const QMetaMethod signal = actionSignal(control);
    std::optional<QSignalSpy> sent;
    if (signal.isValid())
        sent.emplace(control, signal);
    QTest::keyClick(window, key);
    // The key may have closed what the control was on.
    for (const QPointer<QQuickItem>& up : around)
        if (up)
            up->removeEventFilter(&handedOn);
    if (handedOn.handedOn)
        return "lets the key pass";
    if (sent && sent->size() != 1)
        return "sends " + std::string(signal.name().constData()) + " " + std::to_string(sent->size()) + " times";
    return {};
}

inline std::string join(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines)
        text += "  " + line + "\n";
    return text;
}

} // namespace halcyonite::test
