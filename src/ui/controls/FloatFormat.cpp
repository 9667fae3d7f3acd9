/*
 * Turns a printf-style format text into fields once, then prints numbers from those fields.
 * Parsing first cuts the text after its last "f", keeps the rest as the unit and reads the step
 * from the whole text; only then is the cut part split into prefix, flags, width and precision. A
 * text that cannot be split still yields a format with two decimals. Printing builds sign and
 * digits apart, so padding can go before, between or after them.
 */
#include "ui/controls/FloatFormat.h"

#include <algorithm>
#include <cmath>

#include "platform/NumberText.h"

namespace halcyonite::ui {

namespace {

// Precision and width past these print nothing a control can show.
constexpr int kMaximumPrecision = 60;
constexpr int kMaximumWidth = 64;

// Reads %[flags][width][.precision]f at the end of `numeric`; false when the
// text is not exactly one such conversion after a literal prefix.
bool parseConversion(const QString& numeric, FloatFormat& out)
{
    const qsizetype percent = numeric.lastIndexOf(QLatin1Char('%'));
    if (percent < 0 || !numeric.endsWith(QLatin1Char('f')))
        return false;
    const QString prefix = numeric.left(percent);
    // A literal "%" in the prefix would need "%%" handling; the controls'
    // formats never carry one, so such a format falls back to the default.
    if (prefix.contains(QLatin1Char('%')))
        return false;
    qsizetype i = percent + 1;
    const qsizetype end = numeric.size() - 1; // the "f"
    FloatFormat f;
    f.prefix = prefix;
    for (; i < end; ++i) {
        const QChar c = numeric.at(i);
        if (c == QLatin1Char('-'))
            f.leftAlign = true;
        else if (c == QLatin1Char('+'))
            f.plusSign = true;
        else if (c == QLatin1Char(' '))
            f.spaceSign = true;
        else if (c == QLatin1Char('#'))
            f.alternate = true;
        else if (c == QLatin1Char('0'))
            f.zeroPad = true;
        else
            break;
    }
    int width = 0;
    // Capping at each digit keeps the int from overflowing however long the number is: "100" goes
    // 1, 10, 64.
    for (; i < end && numeric.at(i).isDigit(); ++i)
        width = std::min(kMaximumWidth, width * 10 + numeric.at(i).digitValue());
    int precision = 6;
    if (i < end && numeric.at(i) == QLatin1Char('.')) {
        ++i;
        // A point without digits means precision 0, as in printf, while no point at all leaves 6.
        precision = 0;
        for (; i < end && numeric.at(i).isDigit(); ++i)
            precision = std::min(kMaximumPrecision, precision * 10 + numeric.at(i).digitValue());
    }
    // Anything left before the "f" makes the text unreadable here; `out` has not been touched yet.
    if (i != end)
        return false;
    f.width = width;
    f.precision = precision;
    // parse() filled these three before the call, and the assignment below replaces the whole
    // struct, so they are carried over.
    f.numeric = out.numeric;
    f.unit = out.unit;
    f.step = out.step;
    out = f;
    return true;
}

// Swift-style integer text: optional sign, then decimal digits only.
bool parseInteger(const QString& text, long long& out)
{
    if (text.isEmpty())
        return false;
    qsizetype i = 0;
    bool negative = false;
    if (text.at(0) == QLatin1Char('+') || text.at(0) == QLatin1Char('-')) {
        negative = text.at(0) == QLatin1Char('-');
        i = 1;
    }
    if (i == text.size())
        return false;
    long long value = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        // The cap keeps a long run of digits from overflowing; the power formatStepSize() takes is
        // 0 long before that size.
        value = std::min(1'000'000LL, value * 10 + (c.unicode() - '0'));
    }
    out = negative ? -value : value;
    return true;
}

} // namespace

double formatStepSize(const QString& format)
{
    const qsizetype dot = format.indexOf(QLatin1Char('.'));
    const qsizetype f = format.lastIndexOf(QLatin1Char('f'));
    if (dot < 0 || f < 0 || f <= dot + 1)
        return 0.01;
    long long n = 0;
    if (!parseInteger(format.mid(dot + 1, f - dot - 1), n))
        n = 2;
    // A negative n counts as 0, which gives a step of 1, so the step never exceeds 1.
    n = std::max(0LL, n);
    return std::pow(10.0, -double(n));
}

FloatFormat FloatFormat::parse(const QString& format)
{
    FloatFormat out;
    const qsizetype lastF = format.lastIndexOf(QLatin1Char('f'));
    out.numeric = lastF < 0 ? QStringLiteral("%.2f") : format.left(lastF + 1);
    if (lastF >= 0)
        out.unit = format.mid(lastF + 1).replace(QStringLiteral("%%"), QStringLiteral("%"));
    out.step = formatStepSize(format);
    // On failure `out` keeps the numeric text, unit and step set above; only the fields used for
    // printing are reset.
    if (!parseConversion(out.numeric, out)) {
        // Not a format this control can print: show two decimals, as a
        // format with no "f" does.
        out.prefix.clear();
        out.leftAlign = out.plusSign = out.spaceSign = out.alternate = out.zeroPad = false;
        out.width = 0;
        out.precision = 2;
    }
    return out;
}

QString FloatFormat::format(double value) const
{
    QString digits;
    QString sign;
    if (std::isnan(value)) {
        digits = QStringLiteral("nan");
        if (std::signbit(value))
            sign = QStringLiteral("-");
    } else if (std::isinf(value)) {
        digits = QStringLiteral("inf");
        if (value < 0)
            sign = QStringLiteral("-");
    } else {
        const std::string text = platform::formatFixed(std::fabs(value), precision);
        digits = QString::fromStdString(text);
        // signbit() also catches -0.0, which a comparison with 0 would miss; the digits come from
        // fabs(), so the sign is added just once.
        if (std::signbit(value))
            sign = QStringLiteral("-");
        if (alternate && precision == 0)
            digits += QLatin1Char('.');
    }
    if (sign.isEmpty() && plusSign)
        sign = QStringLiteral("+");
    else if (sign.isEmpty() && spaceSign)
        sign = QStringLiteral(" ");
    QString body = sign + digits;
    const qsizetype missing = width - body.size();
    // Zeros go between sign and digits: "%06.1f" writes -2.5 as "-002.5". Left alignment wins over
    // them, and inf and nan are padded with spaces.
    if (missing > 0) {
        if (leftAlign)
            body += QString(missing, QLatin1Char(' '));
        else if (zeroPad && std::isfinite(value))
            body = sign + QString(missing, QLatin1Char('0')) + digits;
        else
            body = QString(missing, QLatin1Char(' ')) + body;
    }
    return prefix + body;
}

QString FloatFormat::spoken(double value) const
{
    // Trimming touches only the number, so a space that opens the unit survives.
    return format(value).trimmed() + unit;
}

} // namespace halcyonite::ui
