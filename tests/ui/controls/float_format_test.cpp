// Formats of the numeric controls: the number part, the step, and printing
// in the C locale without ever handing the caller's text to printf.

#include "ui/controls/FloatFormat.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

namespace {

using halcyonite::ui::FloatFormat;

struct FormatCase {
    const char* format;
    double value;
    const char* numeric;
    const char* shown;
    double step;
};

class FloatFormatCases : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FloatFormatCases, NumberPartStepAndText)
{
    const FormatCase& c = GetParam();
    const FloatFormat f = FloatFormat::parse(QString::fromUtf8(c.format));
    EXPECT_EQ(f.numeric, QString::fromUtf8(c.numeric));
    EXPECT_EQ(f.format(c.value), QString::fromUtf8(c.shown));
    EXPECT_DOUBLE_EQ(f.stepSize(), c.step);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, FloatFormatCases,
    ::testing::Values(
        FormatCase{"%.2f", 0.5, "%.2f", "0.50", 0.01},
        // The unit after the last "f" is never shown.
        FormatCase{"%.2f rad", 0.35, "%.2f", "0.35", 0.01}, FormatCase{"%.0fpt", 36, "%.0f", "36", 1},
        FormatCase{"%.1fs", 2.25, "%.1f", "2.2", 0.1}, FormatCase{"%.2fx", 1.5, "%.2f", "1.50", 0.01},
        FormatCase{"%.3f", 0.1234, "%.3f", "0.123", 0.001},
        // No "f": two decimals, step 0.01; "." right before "f" steps by 0.01 too.
        FormatCase{"%d", 3, "%.2f", "3.00", 0.01}, FormatCase{"%.f", 2.5, "%.f", "2", 0.01},
        // Not an integer between "." and "f": n = 2; negative: 0.
        FormatCase{"%.af", 1, "%.af", "1.00", 0.01}, FormatCase{"x.-3f", 1, "x.-3f", "1.00", 1},
        // Flags and width as printf has them.
        FormatCase{"%+.1f", 1.25, "%+.1f", "+1.2", 0.1}, FormatCase{"%6.2f", -1.5, "%6.2f", " -1.50", 0.01},
        FormatCase{"%-6.1f|", 1, "%-6.1f", "1.0   ", 0.1}, FormatCase{"%06.2f", -1.5, "%06.2f", "-01.50", 0.01},
        FormatCase{"%#.0f", 3, "%#.0f", "3.", 1}, FormatCase{"% .1f", 2, "% .1f", " 2.0", 0.1},
        // Literal text in front is kept; "%n", "%s" or a second conversion never reach printf.
        FormatCase{"x = %.1f", 2, "x = %.1f", "x = 2.0", 0.1}, FormatCase{"%s%.1f", 2, "%s%.1f", "2.00", 0.1},
        FormatCase{"%n%.1f", 2, "%n%.1f", "2.00", 0.1}, FormatCase{"%-0.2f", -0.001, "%-0.2f", "-0.00", 0.01}));

struct SpokenCase {
    const char* format;
    double value;
    const char* spoken;
};

class SpokenValueCases : public ::testing::TestWithParam<SpokenCase> {};

// What a screen reader hears: the number as shown and the unit the row
// leaves off.
TEST_P(SpokenValueCases, NumberThenItsUnit)
{
    const SpokenCase& c = GetParam();
    EXPECT_EQ(FloatFormat::parse(QString::fromUtf8(c.format)).spoken(c.value), QString::fromUtf8(c.spoken));
}

INSTANTIATE_TEST_SUITE_P(
    Formats, SpokenValueCases,
    ::testing::Values(SpokenCase{"%.0f%%", 50, "50%"}, SpokenCase{"%.2f rad", 0.35, "0.35 rad"},
                      SpokenCase{"%.0fpt", 36, "36pt"}, SpokenCase{"%.1fs", 2.25, "2.2s"},
                      SpokenCase{"%.2fx", 1.5, "1.50x"}, SpokenCase{"%.2f", 0.5, "0.50"},
                      // No unit without an "f"; padding is not read out.
                      SpokenCase{"%d", 3, "3.00"}, SpokenCase{"%6.2f", -1.5, "-1.50"},
                      // A format this control cannot print keeps its unit.
                      SpokenCase{"%s%.1f%%", 2, "2.00%"}));

TEST(FloatFormat, NonFiniteValuesPrintAsPrintfDoes)
{
    const FloatFormat f = FloatFormat::parse("%.2f");
    EXPECT_EQ(f.format(std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(f.format(-std::numeric_limits<double>::infinity()), "-inf");
    EXPECT_EQ(f.format(std::nan("")), "nan");
}

TEST(FloatFormat, APointWhateverTheProcessLocale)
{
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = old ? old : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no German locale installed";
    EXPECT_EQ(FloatFormat::parse("%.2f").format(0.5), "0.50");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(FloatFormat, HugePrecisionAndWidthAreBounded)
{
    const FloatFormat f = FloatFormat::parse("%999999999.999999999f");
    EXPECT_LE(f.format(1).size(), 200);
}

} // namespace
