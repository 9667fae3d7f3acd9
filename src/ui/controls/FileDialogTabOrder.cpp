/*
 * Moves the keyboard focus through a file dialog by filtering its window's key presses. keep()
 * attaches one filter object to the dialog's drawn item; eventFilter() picks out Tab and
 * Shift+Tab, and move() finds the current stop and focuses its neighbour. The stops are gathered
 * afresh on each press, so controls shown, hidden or disabled since then are accounted for.
 */
#include "ui/controls/FileDialogTabOrder.h"

#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace halcyonite::ui {

namespace {

constexpr auto keeperName = "tabOrderKeeper";

bool takesTab(const QQuickItem* item)
{
    return item->activeFocusOnTab() && item->isVisible() && item->isEnabled();
}

// The stops under `item` in the order the item tree has them: in a row of
// controls, left to right, as they are drawn.
void addStops(QQuickItem* item, QList<QQuickItem*>& stops)
{
    // A hidden item ends the walk here, with everything under it.
    if (!item || !item->isVisible())
        return;
    if (takesTab(item))
        stops.append(item);
    for (QQuickItem* child : item->childItems())
        addStops(child, stops);
}

bool within(const QQuickItem* item, const QQuickItem* under)
{
    for (; item; item = item->parentItem())
        if (item == under)
            return true;
    return false;
}

} // namespace

void FileDialogTabOrder::keep(QObject* shown)
{
    auto* list = shown ? shown->property("contentItem").value<QQuickItem*>() : nullptr;
    QQuickItem* drawn = list ? list->parentItem() : nullptr;
    // The keeper is found again by its object name among the item's direct children, which is what
    // makes a second call do nothing.
    if (!drawn || !drawn->window() || drawn->findChild<QObject*>(QLatin1String(keeperName), Qt::FindDirectChildrenOnly))
        return;
    auto* keeper = new FileDialogTabOrder(shown, drawn);
    drawn->window()->installEventFilter(keeper);
}

FileDialogTabOrder::FileDialogTabOrder(QObject* shown, QQuickItem* drawn) : QObject(drawn), shown_(shown), drawn_(drawn)
{
    setObjectName(QLatin1String(keeperName));
}

QList<QQuickItem*> FileDialogTabOrder::stops() const
{
    QList<QQuickItem*> stops;
    if (!shown_)
        return stops;
    addStops(shown_->property("header").value<QQuickItem*>(), stops);
    // Added without looking inside it, so that its rows do not become stops of their own.
    if (auto* list = shown_->property("contentItem").value<QQuickItem*>(); list && list->isVisible())
        stops.append(list);
    addStops(shown_->property("footer").value<QQuickItem*>(), stops);
    return stops;
}

bool FileDialogTabOrder::move(bool forward)
{
    QQuickWindow* window = drawn_ ? drawn_->window() : nullptr;
    QQuickItem* focused = window ? window->activeFocusItem() : nullptr;
    // The filter sees every key press of the window, so a hidden dialog, or focus outside it, is
    // left to the usual handling.
    if (!focused || !drawn_->isVisible() || !within(focused, drawn_))
        return false;
    const QList<QQuickItem*> order = stops();
    if (order.isEmpty())
        return false;
    // Where the keyboard is: the stop that is or holds the focused item
    // (a row stands in the list's place).
    qsizetype at = -1;
    // The search runs to the end and the last match wins: a parent is listed before its children,
    // so this finds the innermost stop.
    for (qsizetype i = 0; i < order.size(); ++i)
        if (within(focused, order[i]))
            at = i;
    const qsizetype count = order.size();
    // Stepping back adds count - 1 so the remainder never goes negative: with 5 stops, back from 0
    // gives 4 % 5 = 4, and forward from 4 gives 5 % 5 = 0. Focus on no stop enters at the first or
    // last.
    const qsizetype next = at < 0 ? (forward ? 0 : count - 1) : (at + (forward ? 1 : count - 1)) % count;
    QQuickItem* target = order[next];
    // The list takes the keyboard on its current row, as it opens with it.
    if (target == shown_->property("contentItem").value<QQuickItem*>())
        if (auto* row = target->property("currentItem").value<QQuickItem*>(); row && row->isVisible())
            target = row;
    target->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool FileDialogTabOrder::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Shift tells the direction and the keypad flag is ignored; any other modifier, as in
    // Ctrl+Tab, passes through.
    const Qt::KeyboardModifiers others = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    // Qt usually reports Shift+Tab as Key_Backtab, but Key_Tab with Shift held is accepted too.
    const bool backtab =
        key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && key->modifiers() & Qt::ShiftModifier);
    if (others != Qt::NoModifier || (key->key() != Qt::Key_Tab && !backtab))
        return QObject::eventFilter(watched, event);
    return move(!backtab) || QObject::eventFilter(watched, event);
}

} // namespace halcyonite::ui
