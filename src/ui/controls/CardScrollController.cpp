#include "ui/controls/CardScrollController.h"

#include <cmath>

namespace halcyonite::ui {

namespace {

// Width changes this small are layout noise, not news for the owner.
constexpr double kWidthTolerance = 0.5;
// An owner write this close to the last request is that request again.
constexpr double kRequestTolerance = 0.5;
// A view this close to what was asked already shows it.
constexpr double kArrivedTolerance = 1;

} // namespace

CardScrollController::CardScrollController(QQuickItem* parent) : HorizontalScrollItem(parent)
{
    for (auto changed : {&CardScrollController::offsetChanged, &CardScrollController::contentWidthChanged,
                         &CardScrollController::viewportWidthChanged})
        connect(this, changed, this, &CardScrollController::scrollLimitsChanged);
}

bool CardScrollController::canScrollLeft() const
{
    return carousel().canScrollLeft();
}

bool CardScrollController::canScrollRight() const
{
    return carousel().canScrollRight();
}

void CardScrollController::scrollLeft()
{
    setOffset(carousel().offsetAfterScrollLeft());
}

void CardScrollController::scrollRight()
{
    setOffset(carousel().offsetAfterScrollRight());
}

void CardScrollController::reveal(double x, double width, double margin)
{
    setOffset(offsetToShow(x, width, margin));
}

double CardScrollController::offsetToShow(double x, double width, double margin) const
{
    return carousel().offsetToShow(x, x + width, margin);
}

void CardScrollController::placeAt(double offset)
{
    stopAnimation();
    const double x = clamp(offset);
    lastRequestedOffset_ = x;
    lastAppliedOffset_ = x;
    scrollTo(x);
}

void CardScrollController::setOffset(double offset)
{
    if (offset == offset_)
        return;
    offset_ = offset;
    emit offsetChanged();

    const double at = position();
    if (std::abs(at - lastAppliedOffset_) <= kArrivedTolerance && std::abs(at - offset) <= kArrivedTolerance)
        return;
    // Anything else that differs from the last request comes from the owner;
    // what the user scrolled was reported and recorded as requested.
    if (std::abs(lastRequestedOffset_ - offset) > kRequestTolerance) {
        lastRequestedOffset_ = offset;
        lastAppliedOffset_ = clamp(offset);
        animateTo(offset, kAnimationMilliseconds);
    }
}

void CardScrollController::publish()
{
    pending_ = {laidOutContentWidth(), width(), position()};
    if (reportQueued_)
        return;
    reportQueued_ = true;
    QMetaObject::invokeMethod(
        this, [this] { applyMeasurements(); }, Qt::QueuedConnection);
}

void CardScrollController::applyMeasurements()
{
    reportQueued_ = false;
    const Measurements m = pending_;
    if (std::abs(contentWidth_ - m.contentWidth) > kWidthTolerance) {
        contentWidth_ = m.contentWidth;
        emit contentWidthChanged();
    }
    if (std::abs(viewportWidth_ - m.viewportWidth) > kWidthTolerance) {
        viewportWidth_ = m.viewportWidth;
        emit viewportWidthChanged();
    }
    offset_ = m.offset;
    lastAppliedOffset_ = m.offset;
    lastRequestedOffset_ = m.offset;
    emit offsetChanged();
}

} // namespace halcyonite::ui
