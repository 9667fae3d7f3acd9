// The compact number entry: what typed text does to the value and the text,
// and when leaving the field writes.

#include "ui/controls/CompactControlCardRules.h"
#include "ui/controls/InlineNumericFieldModel.h"

#include <QSignalSpy>
#include <QVariantList>

#include <gtest/gtest.h>

#include <clocale>

namespace {

using halcyonite::ui::InlineNumericFieldModel;

// Checks how a number field keeps typed text, stored value and commit signal in step. Tests
// configure a model, focus it, type through editInput() and then either commit or leave; a signal
// spy tells a real write from text that was merely shown. While focused, the text belongs to the
// person typing, and once idle it follows the value and format again. Further cases cover the
// field's width, decimals under a comma locale, and when a card shows the field.
struct TypedCase {
    const char* typed;
    bool writes;
    double value;     // the value afterwards
    const char* text; // the text afterwards
};

class FieldCommit : public ::testing::TestWithParam<TypedCase> {};

// Range 0 to 100, no decimals, starting at 50.
TEST_P(FieldCommit, ReturnStoresANumberInRangeOrKeepsTheValue)
{
    // The minimum is never set here, so the lower end of the range is the model's default.
    const TypedCase& c = GetParam();
    InlineNumericFieldModel field;
    field.setMaximum(100);
    field.setFormat(QStringLiteral("%.0f"));
    field.setValue(50);
    // Created after the setup calls, so that only what typing and committing do is counted.
    QSignalSpy committed(&field, &InlineNumericFieldModel::committed);
    field.setFocused(true);
    field.editInput(QString::fromUtf8(c.typed));
    field.commit();
    EXPECT_EQ(committed.count(), c.writes ? 1 : 0) << '"' << c.typed << '"';
    // Without the check for an empty spy, first() would be called on an empty list when an
    // expected write did not happen.
    if (c.writes && !committed.isEmpty()) {
        EXPECT_EQ(committed.first().first().toDouble(), c.value) << '"' << c.typed << '"';
    }
    EXPECT_EQ(field.value(), c.value) << '"' << c.typed << '"';
    // An accepted entry is shown again in the field's format, so "1e2" turns into "100" and "0x10"
    // into "16".
    EXPECT_EQ(field.inputText(), QString::fromUtf8(c.text)) << '"' << c.typed << '"';
}

// Both bounds are inclusive, as "0" and "1e2" show. An entry is taken whole or not at all: "5 kg"
// does not become 5, nor "12,5" 12. "1e999" is too large for a double and is refused, not pulled
// down to 100.
INSTANTIATE_TEST_SUITE_P(Typed, FieldCommit,
                         ::testing::Values(TypedCase{"42", true, 42, "42"}, TypedCase{" 42\n", true, 42, "42"},
                                           TypedCase{"1e2", true, 100, "100"}, TypedCase{"0x10", true, 16, "16"},
                                           TypedCase{"0", true, 0, "0"},
                                           // Refused: the value stays, the typed text stays to be mended.
                                           TypedCase{"150", false, 50, "150"}, TypedCase{"-5", false, 50, "-5"},
                                           TypedCase{"inf", false, 50, "inf"},
                                           TypedCase{"-infinity", false, 50, "-infinity"},
                                           TypedCase{"1e999", false, 50, "1e999"},
                                           TypedCase{"-1e999", false, 50, "-1e999"}, TypedCase{"abc", false, 50, "abc"},
                                           TypedCase{"", false, 50, ""}, TypedCase{"12,5", false, 50, "12,5"},
                                           TypedCase{"5 kg", false, 50, "5 kg"}, TypedCase{"nan", false, 50, "nan"},
                                           TypedCase{"-nan", false, 50, "-nan"}));

TEST(FieldFocus, PassingThroughWritesNothing)
{
    InlineNumericFieldModel field;
    field.setMaximum(100);
    field.setFormat(QStringLiteral("%.1f"));
    field.setValue(12.34);
    EXPECT_EQ(field.inputText(), "12.3");
    QSignalSpy committed(&field, &InlineNumericFieldModel::committed);
    field.setFocused(true);
    // Nothing was typed, so leaving must not commit the shown text; that would turn 12.34 into
    // 12.3.
    field.setFocused(false);
    EXPECT_EQ(committed.count(), 0);
    EXPECT_EQ(field.value(), 12.34); // not rounded to the format
    EXPECT_EQ(field.inputText(), "12.3");
}

TEST(FieldFocus, AValueChangedElsewhereWhileFocusedIsNotOverwritten)
{
    InlineNumericFieldModel field;
    field.setMaximum(100);
    field.setFormat(QStringLiteral("%.1f"));
    field.setValue(10);
    QSignalSpy committed(&field, &InlineNumericFieldModel::committed);
    field.setFocused(true);
    field.setValue(20); // another writer; the focused text stays
    EXPECT_EQ(field.inputText(), "10.0");
    // Leaving without typing drops the old "10.0" and shows the other writer's value; committing
    // it would have put 10 back over 20.
    field.setFocused(false);
    EXPECT_EQ(committed.count(), 0);
    EXPECT_EQ(field.inputText(), "20.0");
}

TEST(FieldFocus, LeavingAfterTypingCommitsAndReturnKeepsEditing)
{
    InlineNumericFieldModel field;
    field.setMaximum(100);
    field.setFormat(QStringLiteral("%.0f"));
    QSignalSpy committed(&field, &InlineNumericFieldModel::committed);
    field.setFocused(true);
    field.editInput(QStringLiteral("7"));
    // Return writes but keeps the focus, and the entry no longer counts as unsaved, which is why
    // leaving next adds no second signal.
    field.commit();
    ASSERT_EQ(committed.count(), 1);
    EXPECT_TRUE(field.focused());
    // Return left the text as shown; leaving now writes nothing more.
    field.setFocused(false);
    EXPECT_EQ(committed.count(), 1);
    field.setFocused(true);
    field.editInput(QStringLiteral("8"));
    // No commit() this time: losing the focus with typed text pending writes by itself.
    field.setFocused(false);
    ASSERT_EQ(committed.count(), 2);
    EXPECT_EQ(committed.last().first().toDouble(), 8);
}

TEST(FieldFocus, IdleTextFollowsEveryValue)
{
    InlineNumericFieldModel field;
    field.setMaximum(10);
    field.setValue(3);
    // With no format set the model shows two decimals. A new format then rewrites the idle text
    // without a new value.
    EXPECT_EQ(field.inputText(), "3.00");
    field.setFormat(QStringLiteral("%.1f"));
    EXPECT_EQ(field.inputText(), "3.0");
}

struct WidthCase {
    double minimum, maximum;
    const char* format;
    double width;
};

class FieldWidth : public ::testing::TestWithParam<WidthCase> {};

// Both bounds are formatted and the longer text counts, sign and point included: "-10000" has 6
// characters, so 42. The width never drops below 36, which covers "100" at 21 and "-40.0" at 35.
TEST_P(FieldWidth, SevenPointsACharacterOfTheWiderBound)
{
    const WidthCase& c = GetParam();
    EXPECT_EQ(InlineNumericFieldModel::fieldWidthFor(c.minimum, c.maximum, QString::fromUtf8(c.format)), c.width);
}

INSTANTIATE_TEST_SUITE_P(Ranges, FieldWidth,
                         ::testing::Values(WidthCase{0, 100, "%.0f", 36}, WidthCase{-40, 50, "%.1f", 36},
                                           WidthCase{0, 1000, "%.2f", 49}, WidthCase{-10000, 1, "%.0f", 42}));

TEST(FieldFormat, PointDecimalsWhateverTheLocale)
{
    // Only where the machine has the locale (scripts/setup.sh makes it).
    const char* previous = std::setlocale(LC_ALL, "de_DE.UTF-8");
    // setlocale() returns null and leaves the locale as it was when it cannot set the one asked
    // for.
    if (!previous)
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    InlineNumericFieldModel field;
    field.setMaximum(100);
    field.setFormat(QStringLiteral("%.1f"));
    field.setFocused(true);
    field.editInput(QStringLiteral("12.3"));
    field.commit();
    // The German locale uses a decimal comma in the C library's number functions, so reading or
    // formatting that followed it would trip over "12.3".
    EXPECT_EQ(field.value(), 12.3);
    EXPECT_EQ(field.inputText(), "12.3");
    field.editInput(QStringLiteral("12,3"));
    field.commit();
    EXPECT_EQ(field.value(), 12.3);
    // The locale belongs to the whole process, so later tests would inherit it. The checks above
    // are EXPECTs, which do not return early, so this line is reached.
    std::setlocale(LC_ALL, "C");
}

TEST(FieldInCard, ShownOnlyWithBothAValueAndARange)
{
    const QVariantList range{0.0, 3.0};
    EXPECT_TRUE(halcyonite::ui::CompactControlCardRules::showsEntry(1.5, range));
    EXPECT_FALSE(halcyonite::ui::CompactControlCardRules::showsEntry(QVariant(), range));
    EXPECT_FALSE(halcyonite::ui::CompactControlCardRules::showsEntry(1.5, QVariant()));
    // A list with a single bound is no range.
    EXPECT_FALSE(halcyonite::ui::CompactControlCardRules::showsEntry(1.5, QVariantList{0.0}));
}

} // namespace
