#include "platform/NumberText.h"

#include <QCoreApplication>
#include <QLocale>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace halcyonite::platform {
namespace {

// Runs every case under a German locale, where the C library writes and
// reads "0,50": the helpers must not notice.
class NumberTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = std::setlocale(LC_ALL, nullptr);
        ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
            << "the de_DE.UTF-8 locale is missing: run scripts/setup.sh";
        // The locale really is in force: printf now uses a comma.
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%.2f", 0.5);
        ASSERT_STREQ(buffer, "0,50");
    }
    void TearDown() override { std::setlocale(LC_ALL, previous_.c_str()); }

private:
    std::string previous_;
};

TEST_F(NumberTextTest, FixedDecimalsAreWrittenTheCWay)
{
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {0.5, 2, "0.50"},
        {-0.5, 2, "-0.50"},
        {1234567.891, 2, "1234567.89"}, // no grouping
        {0.125, 2, "0.12"},             // halfway cases round to even, as printf does
        {0.375, 2, "0.38"},
        {2.5, 0, "2"},
        {1.0 / 3.0, 5, "0.33333"},
        {1e21, 1, "1000000000000000000000.0"},
        {-0.001, 2, "-0.00"},
        {0.0, 3, "0.000"},
        {7.0, -4, "7"}, // negative decimals mean none
        {std::numeric_limits<double>::infinity(), 2, "inf"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatFixed(c.value, c.decimals), c.text) << c.value << " with " << c.decimals;
        if (c.decimals >= 0 && std::isfinite(c.value)) {
            // The same as C-locale printf would give.
            std::setlocale(LC_NUMERIC, "C");
            char buffer[128];
            std::snprintf(buffer, sizeof buffer, "%.*f", c.decimals, c.value);
            std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
            EXPECT_EQ(formatFixed(c.value, c.decimals), buffer);
        }
    }
    EXPECT_EQ(formatFixed(std::numeric_limits<double>::max(), 60).size(), 309u + 1u + 60u);
}

TEST_F(NumberTextTest, ShortestTextReadsBackExactly)
{
    EXPECT_EQ(formatShortest(0.1), "0.1");
    EXPECT_EQ(formatShortest(0.1f), "0.1"); // not 0.100000001490116
    EXPECT_EQ(formatShortest(-2.5), "-2.5");
    EXPECT_EQ(formatShortest(1e20), "1e+20");
    EXPECT_EQ(formatShortest(100.0), "100");
    EXPECT_EQ(formatShortest(0.0), "0");
    for (double value : {0.1, 1.0 / 3.0, 6.02214076e23, 5e-324, -123.456e-7}) {
        auto parsed = parseDouble(formatShortest(value));
        ASSERT_TRUE(parsed.has_value()) << formatShortest(value);
        EXPECT_EQ(*parsed, value);
    }
    for (float value : {0.1f, 16.6667f, 3.4e38f, 1e-45f}) {
        auto parsed = parseDouble(formatShortest(value));
        ASSERT_TRUE(parsed.has_value()) << formatShortest(value);
        EXPECT_EQ(static_cast<float>(*parsed), value);
    }
}

TEST_F(NumberTextTest, ParsingAcceptsWhatCStrtodAccepts)
{
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"0.5", 0.5},
        {"-2.25", -2.25},
        {"+3", 3.0},
        {"1e3", 1000.0},
        {"1E-2", 0.01},
        {".5", 0.5},
        {"5.", 5.0},
        {"  7.5", 7.5}, // leading white space, as strtod
        {"0x1p3", 8.0}, // hexadecimal, as strtod
        {"inf", std::numeric_limits<double>::infinity()},
        {"-Infinity", -std::numeric_limits<double>::infinity()},
        {"1e-400", 0.0},       // underflow gives zero, as strtod
        {"0,5", std::nullopt}, // the German way is not a number here
        {"1.5 ", std::nullopt},
        {"1.5x", std::nullopt},
        {"1.000,5", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"abc", std::nullopt},
        {"1e999", std::nullopt}, // beyond double: refused, not infinity
        {"-1e999", std::nullopt},
    };
    for (const Case& c : cases) {
        auto parsed = parseDouble(c.text);
        EXPECT_EQ(parsed.has_value(), c.value.has_value()) << '"' << c.text << '"';
        if (parsed && c.value) {
            EXPECT_EQ(*parsed, *c.value) << '"' << c.text << '"';
        }
    }
    auto nan = parseDouble("nan");
    ASSERT_TRUE(nan.has_value());
    EXPECT_TRUE(std::isnan(*nan));
    EXPECT_FALSE(parseDouble(std::string_view("1.5\0"
                                              "9",
                                              5))
                     .has_value());
    // A typed field asks for strtod's own reading of an overflow.
    EXPECT_EQ(parseDouble("1e999", Overflow::infinity), std::numeric_limits<double>::infinity());
    EXPECT_EQ(parseDouble("-1e999", Overflow::infinity), -std::numeric_limits<double>::infinity());
    EXPECT_FALSE(parseDouble("1e999x", Overflow::infinity).has_value());
}

// What the application does at start: Qt takes the locale from the
// environment. Formatting must still use points afterwards.
TEST_F(NumberTextTest, QtLocaleDoesNotLeakIn)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(QLocale().toString(0.5, 'f', 2), "0,50");
    EXPECT_EQ(formatFixed(0.5, 2), "0.50");
    EXPECT_EQ(parseDouble("0.5"), 0.5);
    QLocale::setDefault(QLocale::c());
}

} // namespace
} // namespace halcyonite::platform
