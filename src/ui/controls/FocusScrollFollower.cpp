#include "ui/controls/FocusScrollFollower.h"

#include <QGuiApplication>
#include <QQuickWindow>

#include <algorithm>

namespace halcyonite::ui {

double scrollToShow(double start, double end, double viewport, double margin)
{
    if (start < margin || end - start > viewport - 2 * margin)
        return start - margin;
    if (end > viewport - margin)
        return end - (viewport - margin);
    return 0;
}

void FocusScrollFollower::setFlickable(QQuickItem* flickable)
{
    if (flickable_ == flickable)
        return;
    QObject::disconnect(windowConnection_);
    flickable_ = flickable;
    if (flickable_)
        windowConnection_ = connect(flickable_, &QQuickItem::windowChanged, this, [this] { followWindow(); });
    followWindow();
    emit flickableChanged();
}

void FocusScrollFollower::setMargin(double margin)
{
    if (margin_ == margin)
        return;
    margin_ = margin;
    emit marginChanged();
}

void FocusScrollFollower::followWindow()
{
    QQuickWindow* window = flickable_ ? flickable_->window() : nullptr;
    if (window == window_)
        return;
    QObject::disconnect(focusConnection_);
    window_ = window;
    if (window_)
        focusConnection_ = connect(window_, &QQuickWindow::activeFocusItemChanged, this, [this] { followFocus(); });
}

void FocusScrollFollower::followFocus()
{
    QPointer<QQuickItem> focused = window_ ? window_->activeFocusItem() : nullptr;
    const QPointer<QQuickItem> left = lastFocused_;
    lastFocused_ = focused;
    if (QGuiApplication::mouseButtons() != Qt::NoButton)
        return;
    if (!focused || !left || !focused->isAncestorOf(left)) {
        reveal(focused);
        return;
    }
    // The focus went to an item holding the one that had it: either the
    // person moved out to the enclosing control (Shift+Tab from a card's
    // button to the card), or that control went away (its row dropped with
    // a choice, disabled) and the focus fell back to the scope that held it,
    // a Loader or a whole section. Nobody moved it then, and showing the
    // scope's top scrolled the page from under what the person was using.
    // Which it was shows once the change is through.
    QMetaObject::invokeMethod(
        this,
        [this, focused, left] {
            const bool stillThere = left && left->window() == window_ && left->isVisible() && left->isEnabled();
            if (stillThere && focused && window_ && window_->activeFocusItem() == focused)
                reveal(focused);
        },
        Qt::QueuedConnection);
}

namespace {

// Moves one axis of the flickable by `delta`, within its content.
void scrollAxis(QQuickItem* flickable, const char* offsetName, const char* originName, const char* sizeName,
                double viewport, double delta)
{
    if (delta == 0)
        return;
    const double origin = flickable->property(originName).toDouble();
    const double last = origin + std::max(0.0, flickable->property(sizeName).toDouble() - viewport);
    const double offset = flickable->property(offsetName).toDouble();
    flickable->setProperty(offsetName, std::clamp(offset + delta, origin, last));
}

} // namespace

void FocusScrollFollower::reveal(QQuickItem* item)
{
    if (!item || !flickable_ || !flickable_->isVisible())
        return;
    const auto content = flickable_->property("contentItem").value<QQuickItem*>();
    if (!content || !content->isAncestorOf(item))
        return;
    const QRectF shown = item->mapRectToItem(flickable_, QRectF(0, 0, item->width(), item->height()));
    const double width = flickable_->width();
    const double height = flickable_->height();
    if (flickable_->property("contentHeight").toDouble() > height)
        scrollAxis(flickable_, "contentY", "originY", "contentHeight", height,
                   scrollToShow(shown.top(), shown.bottom(), height, margin_));
    if (flickable_->property("contentWidth").toDouble() > width)
        scrollAxis(flickable_, "contentX", "originX", "contentWidth", width,
                   scrollToShow(shown.left(), shown.right(), width, margin_));
}

} // namespace halcyonite::ui
