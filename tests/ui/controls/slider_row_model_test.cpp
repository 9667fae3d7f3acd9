// The slider row's rules without a window: typed text to value or message,
// the step buttons, the widths and accents, focus, and writing through a
// settings store property.

#include "ui/controls/SliderRowModel.h"

#include "platform/SettingsFile.h"
#include "settings/SettingsStore.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

namespace {

using halcyonite::ui::SliderRowModel;

std::unique_ptr<SliderRowModel> makeRow(double lo, double hi, const char* format, double value)
{
    auto row = std::make_unique<SliderRowModel>();
    row->setMinimum(lo);
    row->setMaximum(hi);
    row->setFormat(QString::fromUtf8(format));
    row->setValue(value);
    return row;
}

struct TypedCase {
    double lo, hi;
    const char* format;
    const char* typed;
    // The value afterwards, and the message (empty: none).
    double value;
    const char* message;
    // The field afterwards.
    const char* text;
};

class TypedInput : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedInput, ReturnCommitsOrRefusesKeepingTheOldValue)
{
    const TypedCase& c = GetParam();
    auto row = makeRow(c.lo, c.hi, c.format, 0.5);
    row->editInput(QString::fromUtf8(c.typed));
    row->commitInput();
    EXPECT_DOUBLE_EQ(row->value(), c.value);
    EXPECT_EQ(row->validationMessage(), QString::fromUtf8(c.message));
    EXPECT_EQ(row->inputText(), QString::fromUtf8(c.text));
}

INSTANTIATE_TEST_SUITE_P(Texts, TypedInput,
                         ::testing::Values(TypedCase{0, 100, "%.0f", "50%", 50, "", "50"},
                                           TypedCase{0, 1, "%.2f", " 0.25 ", 0.25, "", "0.25"},
                                           TypedCase{0, 1, "%.2f", "\n0.25\t", 0.25, "", "0.25"},
                                           // Exact value kept, shown in the format.
                                           TypedCase{0, 1, "%.2f", "0.123", 0.123, "", "0.12"},
                                           TypedCase{0, 1, "%.2f", "abc", 0.5, "Enter a valid number.", "abc"},
                                           TypedCase{0, 1, "%.2f", "1,5", 0.5, "Enter a valid number.", "1,5"},
                                           TypedCase{0, 1, "%.2f", "", 0.5, "Enter a valid number.", ""},
                                           TypedCase{0, 1, "%.2f", "0.5x", 0.5, "Enter a valid number.", "0.5x"},
                                           TypedCase{10, 72, "%.0fpt", "200", 0.5, "Enter 10.00 to 72.00.", "200"},
                                           // Not-a-number and the infinities parse but fail the range test.
                                           TypedCase{0, 1, "%.2f", "nan", 0.5, "Enter 0.00 to 1.00.", "nan"},
                                           TypedCase{0, 1, "%.2f", "inf", 0.5, "Enter 0.00 to 1.00.", "inf"},
                                           TypedCase{0, 1, "%.2f", "-inf", 0.5, "Enter 0.00 to 1.00.", "-inf"},
                                           TypedCase{0, 1, "%.2f", "0x1p-2", 0.25, "", "0.25"},
                                           TypedCase{0, 1, "%.2f", "2.5e-1", 0.25, "", "0.25"},
                                           TypedCase{-1, 1, "%.2f", "-1", -1, "", "-1.00"},
                                           TypedCase{0, 1, "%.2f", "1", 1, "", "1.00"}));

TEST(SliderRowModel, ShowsTheValueInTheNumberPartOfTheFormat)
{
    auto row = makeRow(0, 1, "%.2f rad", 0.35);
    EXPECT_EQ(row->inputText(), "0.35");
    EXPECT_EQ(row->numericFormat(), "%.2f");
    auto points = makeRow(36, 180, "%.0fpt", 72);
    EXPECT_DOUBLE_EQ(points->stepSize(), 1);
    EXPECT_EQ(points->upperLabel(), "180");
    EXPECT_EQ(points->lowerLabel(), "36");
}

TEST(SliderRowModel, StepsClampAndClearTheMessageWithoutSnapping)
{
    auto row = makeRow(0, 1, "%.2f", 0.5);
    row->step(1);
    EXPECT_DOUBLE_EQ(row->value(), 0.51);
    EXPECT_EQ(row->inputText(), "0.51");

    row->setValue(0.123);
    row->step(1);
    EXPECT_NEAR(row->value(), 0.133, 1e-12);

    row->editInput("abc");
    row->commitInput();
    ASSERT_FALSE(row->validationMessage().isEmpty());
    row->setValue(1);
    row->step(1);
    EXPECT_DOUBLE_EQ(row->value(), 1);
    EXPECT_TRUE(row->validationMessage().isEmpty());
    row->setValue(0);
    row->step(-1);
    EXPECT_DOUBLE_EQ(row->value(), 0);
}

TEST(SliderRowModel, ControlWidthFollowsTheWidestBound)
{
    EXPECT_DOUBLE_EQ(makeRow(0, 1, "%.2f", 0)->controlWidth(), 66);
    EXPECT_DOUBLE_EQ(makeRow(0, 1000, "%.2f", 0)->controlWidth(), 7.6 * 7 + 14);
    EXPECT_DOUBLE_EQ(makeRow(-1000, 1, "%.2f", 0)->controlWidth(), 7.6 * 8 + 14);
}

TEST(SliderRowModel, AccentIsOneOfFourAndFixedAcrossLaunches)
{
    // FNV-1a of the label, so these never change between runs.
    const QColor first = SliderRowModel::accentColorFor("Master Intensity");
    EXPECT_EQ(first, SliderRowModel::accentColorFor("Master Intensity"));
    const QList<QColor> accents{QColor::fromRgbF(0.38f, 0.78f, 0.97f), QColor::fromRgbF(0.70f, 0.74f, 0.98f),
                                QColor::fromRgbF(0.58f, 0.86f, 0.70f), QColor::fromRgbF(0.92f, 0.72f, 0.48f)};
    QSet<QRgb> seen;
    for (const char* label : {"", "Rate", "Drop Length", "Speed", "Glow", "Master Intensity", "Line Brightness"}) {
        const QColor c = SliderRowModel::accentColorFor(label);
        EXPECT_TRUE(accents.contains(c)) << label;
        seen.insert(c.rgb());
    }
    EXPECT_GT(seen.size(), 1);
    // FNV-1a("") = 0x811c9dc5, remainder 1.
    EXPECT_EQ(SliderRowModel::accentColorFor(""), accents[1]);
}

TEST(SliderRowModel, OutsideChangesLeaveTheFocusedFieldAlone)
{
    auto row = makeRow(0, 1, "%.2f", 0.5);
    row->setInputFocused(true);
    row->editInput("0.3");
    row->setValue(0.8); // the scale, a scene or another view
    EXPECT_EQ(row->inputText(), "0.3");
    row->setInputFocused(false);
    // Edited text is committed when the field is left.
    EXPECT_DOUBLE_EQ(row->value(), 0.3);
    EXPECT_EQ(row->inputText(), "0.30");
}

TEST(SliderRowModel, LeavingAnUneditedFieldKeepsAValueChangedMeanwhile)
{
    // Committing the untouched text would put the old 0.50 back.
    auto row = makeRow(0, 1, "%.2f", 0.5);
    row->setInputFocused(true);
    row->setValue(0.8);
    EXPECT_EQ(row->inputText(), "0.50");
    row->setInputFocused(false);
    EXPECT_DOUBLE_EQ(row->value(), 0.8);
    EXPECT_EQ(row->inputText(), "0.80");
    EXPECT_TRUE(row->validationMessage().isEmpty());
}

TEST(SliderRowModel, ReturnCommitsEvenUneditedText)
{
    auto row = makeRow(0, 1, "%.2f", 0.5);
    row->setInputFocused(true);
    row->setValue(0.8);
    row->commitInput();
    EXPECT_DOUBLE_EQ(row->value(), 0.5);
}

TEST(SliderRowModel, TypingAndDraggingDoNotTouchTheMessage)
{
    auto row = makeRow(0, 1, "%.2f", 0.5);
    row->editInput("x");
    row->commitInput();
    row->editInput("0.4");
    row->setValue(0.7);
    EXPECT_EQ(row->validationMessage(), SliderRowModel::invalidNumberMessage);
}

class SliderRowOnStore : public ::testing::Test {
protected:
    halcyonite::test::TempHome home_;
    halcyonite::platform::SettingsFile defaults_{std::filesystem::path(home_.configHome().toStdString())
                                                 / "settings.plist"};
    halcyonite::SettingsStore store_{defaults_};
};

// A panel gives a row its bounds one at a time, the lower first while the
// upper is still the default 1: a step in that moment must not clamp the
// stored value to the lower bound.
TEST_F(SliderRowOnStore, AStepWhileTheRangeIsBeingSetLeavesTheStoreAlone)
{
    SliderRowModel row;
    row.setTarget(&store_);
    row.setTargetProperty("masterIntensity");
    store_.setMasterIntensity(0.75);
    row.setMinimum(1.5); // the upper bound is still the default 1
    row.step(+1);
    row.step(-1);
    EXPECT_DOUBLE_EQ(store_.masterIntensity(), 0.75);
    row.setMaximum(3);
    row.step(+1);
    EXPECT_DOUBLE_EQ(store_.masterIntensity(), 1.5) << "once set, the range clamps as always";
}

TEST_F(SliderRowOnStore, ReadsFollowsAndWritesThroughTheStore)
{
    SliderRowModel row;
    row.setMinimum(0);
    row.setMaximum(1);
    row.setTarget(&store_);
    row.setTargetProperty("masterIntensity");
    EXPECT_DOUBLE_EQ(row.value(), store_.masterIntensity());
    EXPECT_EQ(row.inputText(), QString::number(store_.masterIntensity(), 'f', 2));

    row.editInput("0.25");
    row.commitInput();
    EXPECT_DOUBLE_EQ(store_.masterIntensity(), 0.25);
    EXPECT_FLOAT_EQ(store_.latestSnapshot()->masterIntensity, 0.25f);

    row.step(-1);
    EXPECT_DOUBLE_EQ(store_.masterIntensity(), 0.24);

    store_.setMasterIntensity(0.75); // another writer
    EXPECT_DOUBLE_EQ(row.value(), 0.75);
    EXPECT_EQ(row.inputText(), "0.75");

    row.setValue(0.6); // the scale
    EXPECT_DOUBLE_EQ(store_.masterIntensity(), 0.6);
}

struct KeyRangeCase {
    const char* payloadKey;
    const char* targetProperty;
    // The bounds the row takes; the hand-written 0...1 where the key has none.
    double minimum, maximum;
    const char* refusal; // typing 99
};

const KeyRangeCase kKeyRanges[] = {
    {"smokeDensity", "", 0, 5, "Enter 0.00 to 5.00."},
    {"smokeSoftness", "", 0.05, 3, "Enter 0.05 to 3.00."},
    {"liquidGlassRefraction", "", 0, 0.2, "Enter 0.00 to 0.20."},
    {"asciiImageGamma", "", 0.1, 10, "Enter 0.10 to 10.00."},
    // A store property that is a payload key with a range.
    {"", "autoPilotSpeed", 0, 10, "Enter 0.00 to 10.00."},
    // The shared controls have no row: the row's own range holds.
    {"", "masterIntensity", 0, 1, "Enter 0.00 to 1.00."},
};

class SliderRowKeyRange : public SliderRowOnStore, public ::testing::WithParamInterface<KeyRangeCase> {};

TEST_P(SliderRowKeyRange, ARowBoundToAKeyTakesTheKeysBounds)
{
    const KeyRangeCase& c = GetParam();
    SliderRowModel row;
    row.setMinimum(0);
    row.setMaximum(1);
    row.setTarget(&store_);
    row.setPayloadKey(c.payloadKey);
    row.setTargetProperty(c.targetProperty);
    EXPECT_EQ(row.minimum(), c.minimum);
    EXPECT_EQ(row.maximum(), c.maximum);
    // The bounds as the table writes them: the lower bound typed is inside.
    row.editInput(QString::number(c.minimum));
    row.commitInput();
    EXPECT_EQ(row.validationMessage(), "");
    EXPECT_FLOAT_EQ(float(row.value()), float(c.minimum));
    row.editInput("99");
    row.commitInput();
    EXPECT_EQ(row.validationMessage(), c.refusal);
    // Hand-written bounds do not override a key's.
    row.setMaximum(0.5);
    const bool fromTable = std::string_view(c.targetProperty) != "masterIntensity";
    EXPECT_EQ(row.maximum(), fromTable ? c.maximum : 0.5);
}

INSTANTIATE_TEST_SUITE_P(Keys, SliderRowKeyRange, ::testing::ValuesIn(kKeyRanges),
                         [](const ::testing::TestParamInfo<KeyRangeCase>& param) {
                             return std::string(param.param.payloadKey[0] ? param.param.payloadKey
                                                                          : param.param.targetProperty);
                         });

TEST_F(SliderRowOnStore, ARowBoundToAPayloadKeyReadsFollowsAndWritesThroughIt)
{
    SliderRowModel row;
    row.setTarget(&store_);
    row.setPayloadKey("smokeDensity");
    EXPECT_FLOAT_EQ(float(row.value()), store_.smoke().density);
    EXPECT_EQ(row.inputText(), "1.10");

    row.editInput("2.5");
    row.commitInput();
    EXPECT_EQ(store_.smoke().density, 2.5f);
    EXPECT_EQ(store_.latestSnapshot()->smoke.density, 2.5f);

    // Another writer of the record, and a change of another key.
    halcyonite::SmokeParameters smoke = store_.smoke();
    smoke.density = 4.0f;
    store_.setSmoke(smoke);
    EXPECT_EQ(row.value(), 4.0);
    EXPECT_EQ(row.inputText(), "4.00");
    smoke.coverage = 0.2f;
    store_.setSmoke(smoke);
    EXPECT_EQ(row.value(), 4.0);

    // The step stops at the key's bound.
    row.setValue(4.995);
    row.step(+1);
    EXPECT_EQ(store_.smoke().density, 5.0f);
}

} // namespace
