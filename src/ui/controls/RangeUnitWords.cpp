/*
 * Splits a shown value into its leading number and its unit, and looks the unit up in a table of
 * spoken words; "85°" stops at index 2 and leaves "°", which gives "degrees".
 */
#include "ui/controls/RangeUnitWords.h"

#include <array>
#include <utility>

namespace halcyonite::ui {

namespace {

constexpr std::array<std::pair<const char*, const char*>, 16> unitWords{{
    {"\u00B0", "degrees"},
    {"\u00B0C", "degrees Celsius"},
    {"\u00B0F", "degrees Fahrenheit"},
    {"%", "percent"},
    {"x", "times"},
    {"\u00D7", "times"},
    {"s", "seconds"},
    {"ms", "milliseconds"},
    {"pt", "points"},
    {"px", "pixels"},
    {"rad", "radians"},
    {"m/s", "metres per second"},
    {"km/h", "kilometres per hour"},
    {"mph", "miles per hour"},
    {"Hz", "hertz"},
    {"fps", "frames per second"},
}};

bool partOfNumber(QChar c)
{
    // Spaces count as part of the number, so "12 m/s" is skipped up to the "m".
    return c.isDigit() || c == u'.' || c == u'-' || c == u'+' || c == u'\u2212' || c.isSpace();
}

} // namespace

QString rangeUnitWords(const QString& valueText)
{
    qsizetype at = 0;
    while (at < valueText.size() && partOfNumber(valueText[at]))
        ++at;
    // No number in front: the text is no value with a unit.
    if (at == 0)
        return {};
    const QString unit = valueText.mid(at).trimmed();
    // The whole unit is compared, case included, so "m" or "MS" does not match "ms" and the order
    // of the rows is of no importance.
    for (const auto& [written, words] : unitWords)
        if (unit == QString::fromUtf8(written))
            return QString::fromLatin1(words);
    return unit;
}

} // namespace halcyonite::ui
