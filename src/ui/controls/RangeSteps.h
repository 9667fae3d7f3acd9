#pragma once
// The one rule by which every slider and dial moves from the keyboard and
// from a screen reader: an arrow moves one step (Up and Right up, Down and
// Left down), Page Up and Page Down or an arrow with Shift a page step, Home
// and End to the ends. A slider stops at its bounds; a dial turns on past
// them and reads its angle normalised into lower <= value < upper, so End
// takes it to the last step before the turn closes.
//
//     rangeKeyed(Qt::Key_PageUp, {}, 0.5, {0, 3, 0.03, 0.3, false}) == 0.8
//     rangeKeyed(Qt::Key_Left, {}, 0, {0, 360, 1, 15, true}) == 359

#include "ui/controls/RangeUnitWords.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace halcyonite::ui {

struct Range {
    double lower = 0;
    double upper = 1;
    double step = 0.01;
    double pageStep = 0.1;
    bool wraps = false;
};

// `value` inside the range: clamped for a slider, normalised for a dial; a
// value that is not a number is the lower bound. A range whose bounds are not
// in order holds only its lower bound.
double rangeShown(double value, const Range& range);
// A range is set once its bounds are in order. A control gets its bounds one
// at a time (the lower may come while the upper is still the default 1), so a
// range out of order is one still being set, and nothing is moved into it:
// clamping a stored value there would write the lower bound over it.
bool rangeIsSet(const Range& range);
// `value` moved by `steps` steps of the range's step; unmoved in a range not
// yet set.
double rangeStepped(double value, double steps, const Range& range);
// Where `key` (with `modifiers`) takes `value`; none for a key that is no step,
// or in a range not yet set.
std::optional<double> rangeKeyed(int key, Qt::KeyboardModifiers modifiers, double value, const Range& range);

class RangeSteps : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE static double shown(double value, double lower, double upper, bool wraps)
    {
        return rangeShown(value, {lower, upper, 0, 0, wraps});
    }
    Q_INVOKABLE static bool isSet(double lower, double upper) { return rangeIsSet({lower, upper}); }
    Q_INVOKABLE static double stepped(double value, double steps, double lower, double upper, double step, bool wraps)
    {
        return rangeStepped(value, steps, {lower, upper, step, 0, wraps});
    }
    // The unit of the value as shown, in words (rangeUnitWords).
    Q_INVOKABLE static QString unitWords(const QString& valueText) { return rangeUnitWords(valueText); }
    // The value the key sets, or undefined for a key that is no step.
    Q_INVOKABLE static QVariant keyed(int key, int modifiers, double value, double lower, double upper, double step,
                                      double pageStep, bool wraps);
};

} // namespace halcyonite::ui
