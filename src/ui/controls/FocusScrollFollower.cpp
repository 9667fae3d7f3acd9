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
        focusConnection_ = connect(window_, &QQuickWindow::activeFocusItemChanged, this, [this] {
            QQuickItem* focused = window_ ? window_->activeFocusItem() : nullptr;
            // The focused control went away (its row swapped for another,
            // hidden, removed) and the focus fell back to the scope that
            // held it, a Loader or a whole section: nobody moved it, and
            // showing that scope's top scrolled the page from under what
            // the person was using.
            const bool fellBack = focused && lastFocused_ && focused->isAncestorOf(lastFocused_);
            lastFocused_ = focused;
            if (!fellBack && QGuiApplication::mouseButtons() == Qt::NoButton)
                reveal(focused);
        });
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
