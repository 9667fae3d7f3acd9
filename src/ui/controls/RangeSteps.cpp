/*
 * Keeps a control's value inside its range and works out where a step or a key takes it. Arrow,
 * page and counted steps bring the value into the range, add the amount and bring the sum into the
 * range again. Moves need bounds that are in order.
 */
#include "ui/controls/RangeSteps.h"

#include <algorithm>
#include <cmath>

namespace halcyonite::ui {

double rangeShown(double value, const Range& range)
{
    // Negated so that a bound that is not a number fails too. Infinite values also give the lower
    // bound, not the nearer end.
    if (!(range.lower < range.upper) || !std::isfinite(value))
        return range.lower;
    if (!range.wraps)
        return std::clamp(value, range.lower, range.upper);
    const double span = range.upper - range.lower;
    // fmod keeps the sign of its first operand: in 0 to 360, -30 leaves -30 and becomes 330 below,
    // while 725 leaves 5.
    double turned = std::fmod(value - range.lower, span);
    if (turned < 0)
        turned += span;
    // A remainder a rounding short of the whole turn is the turn's start.
    if (turned >= span)
        turned = 0;
    return range.lower + turned;
}

bool rangeIsSet(const Range& range)
{
    return range.lower < range.upper;
}

double rangeStepped(double value, double steps, const Range& range)
{
    if (!rangeIsSet(range))
        return value;
    // Brought in range before the step: a stored 5 in 0 to 3 steps down by 0.03 to 2.97, where 5 -
    // 0.03 would only clamp to 3.
    return rangeShown(rangeShown(value, range) + steps * range.step, range);
}

std::optional<double> rangeKeyed(int key, Qt::KeyboardModifiers modifiers, double value, const Range& range)
{
    if (!rangeIsSet(range))
        return std::nullopt;
    // Shift makes an arrow a page step, as Page Up and Page Down are.
    const double arrow = modifiers & Qt::ShiftModifier ? range.pageStep : range.step;
    const auto by = [&](double amount) { return rangeShown(rangeShown(value, range) + amount, range); };
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Right: return by(arrow);
    case Qt::Key_Down:
    case Qt::Key_Left: return by(-arrow);
    case Qt::Key_PageUp: return by(range.pageStep);
    case Qt::Key_PageDown: return by(-range.pageStep);
    case Qt::Key_Home: return rangeShown(range.lower, range);
    // On a dial the upper bound itself would normalise to the lower one, the same place as Home.
    case Qt::Key_End: return range.wraps ? rangeShown(range.upper - range.step, range) : rangeShown(range.upper, range);
    default: return std::nullopt;
    }
}

QVariant RangeSteps::keyed(int key, int modifiers, double value, double lower, double upper, double step,
                           double pageStep, bool wraps)
{
    const auto to = rangeKeyed(key, Qt::KeyboardModifiers(modifiers), value, {lower, upper, step, pageStep, wraps});
    return to ? QVariant(*to) : QVariant();
}

} // namespace halcyonite::ui
