#pragma once
// A C-style format for one floating-point number, as the panels give it:
// "%.2f", "%.0fpt", "%.1fs", "%.2f rad", "%.0f%%". Only the number part is
// ever shown — whatever follows the last "f" is a unit the controls leave
// off — but a screen reader hears the unit with the number (`spoken`). The
// format is parsed here, never handed to printf, so a caller's text
// cannot make printf read arguments that are not there. Numbers are written
// with a point whatever the user's locale.
//
//     FloatFormat f = FloatFormat::parse("%.2f rad");
//     f.numeric == "%.2f";  f.format(0.35) == "0.35";  f.stepSize() == 0.01
//     f.spoken(0.35) == "0.35 rad"

#include <QString>

namespace halcyonite::ui {

struct FloatFormat {
    // The given format cut after its last "f", or "%.2f" with no "f".
    QString numeric;
    // The one conversion of `numeric`: %[flags][width][.precision]f.
    QString prefix; // literal text before the "%"
    // What follows the last "f", "%%" read as the "%" printf writes.
    QString unit;
    bool leftAlign = false;
    bool plusSign = false;
    bool spaceSign = false;
    bool alternate = false;
    bool zeroPad = false;
    int width = 0;
    int precision = 6;
    // The step one press of a step button adds, read from the whole format.
    double step = 0.01;

    static FloatFormat parse(const QString& format);

    // As printf would write `numeric` with `value`, in the C locale.
    QString format(double value) const;
    // The number as shown, padding trimmed, then its unit: the value as a
    // screen reader says it ("50%", "0.35 rad").
    QString spoken(double value) const;
    double stepSize() const { return step; }
};

// The step size of a format: 10^-n for the digits between its first "." and
// its last "f"; 0.01 when there is no such pair with a character between,
// n = 2 when they are not an integer, and 0 for a negative n.
double formatStepSize(const QString& format);

} // namespace halcyonite::ui
