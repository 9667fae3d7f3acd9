// Every kind of number field meets typed text the same way: the panel rows'
// entries (unbound, and bound to a settings key with its own range) and the
// parameter cards' compact entries. A number in range is stored; text that
// is no number, or a number out of range, is refused with its message,
// nothing is written and the typed text stays to be mended; Escape then puts
// back the stored value and takes the message away.

#include "ui/controls/InlineNumericFieldModel.h"
#include "ui/controls/SliderRowModel.h"

#include "platform/SettingsFile.h"
#include "settings/SettingsStore.h"
#include "support/TempHome.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using halcyonite::ui::InlineNumericFieldModel;
using halcyonite::ui::SliderRowModel;

// One field as a person meets it: what it shows, says and stores.
struct Field {
    std::function<void(const QString&)> type;
    std::function<void()> pressReturn;
    std::function<bool()> pressEscape;
    std::function<QString()> text;
    std::function<QString()> message;
    std::function<double()> stored;
    std::function<int()> writes;
};

// Each kind over 0 to 3 ("%.2f"), storing 1.2 to start with.
struct Kind {
    const char* name;
    std::function<Field(halcyonite::SettingsStore&, QObject& owner)> make;
};

Field sliderRow(SliderRowModel* row, std::function<double()> stored, std::shared_ptr<int> writes)
{
    QObject::connect(row, &SliderRowModel::valueChanged, [writes] { ++*writes; });
    return {[row](const QString& t) { row->editInput(t); },
            [row] { row->commitInput(); },
            [row] { return row->revertInput(); },
            [row] { return row->inputText(); },
            [row] { return row->validationMessage(); },
            std::move(stored),
            [writes] { return *writes; }};
}

const Kind kinds[] = {
    {"panel row",
     [](halcyonite::SettingsStore&, QObject& owner) {
         auto* row = new SliderRowModel(&owner);
         row->setMinimum(0);
         row->setMaximum(3);
         row->setFormat(QStringLiteral("%.2f"));
         row->setValue(1.2);
         row->syncInputText();
         return sliderRow(
             row, [row] { return row->value(); }, std::make_shared<int>(0));
     }},
    {"panel row on a settings key",
     [](halcyonite::SettingsStore& store, QObject& owner) {
         // smokeDensity's own range is 0 to 5.
         auto* row = new SliderRowModel(&owner);
         row->setFormat(QStringLiteral("%.2f"));
         row->setTarget(&store);
         row->setPayloadKey(QStringLiteral("smokeDensity"));
         // Stored through the key, as any writer of the row stores.
         row->editInput(QStringLiteral("1.2"));
         row->commitInput();
         return sliderRow(
             row, [&store] { return double(store.smoke().density); }, std::make_shared<int>(0));
     }},
    {"card entry",
     [](halcyonite::SettingsStore&, QObject& owner) {
         auto* field = new InlineNumericFieldModel(&owner);
         field->setMaximum(3);
         field->setFormat(QStringLiteral("%.2f"));
         field->setValue(1.2);
         auto stored = std::make_shared<double>(1.2);
         auto writes = std::make_shared<int>(0);
         QObject::connect(field, &InlineNumericFieldModel::committed, [stored, writes, field](double v) {
             *stored = v;
             ++*writes;
             field->setValue(v);
         });
         field->setFocused(true);
         return Field{[field](const QString& t) { field->editInput(t); },
                      [field] { field->commit(); },
                      [field] { return field->revert(); },
                      [field] { return field->inputText(); },
                      [field] { return field->validationMessage(); },
                      [stored] { return *stored; },
                      [writes] { return *writes; }};
     }},
};

class NumberFields : public ::testing::TestWithParam<Kind> {
protected:
    halcyonite::test::TempHome home_;
    halcyonite::platform::SettingsFile defaults_{std::filesystem::path(home_.configHome().toStdString())
                                                 / "settings.plist"};
    halcyonite::SettingsStore store_{defaults_};
    QObject owner_;
};

TEST_P(NumberFields, OutOfRangeIsRefusedWithItsMessageAndEscapePutsBackTheStoredValue)
{
    const Kind& kind = GetParam();
    Field field = kind.make(store_, owner_);
    const double lo = 0;
    const double hi = std::string_view(kind.name) == "panel row on a settings key" ? 5 : 3;
    const QString rangeMessage = QStringLiteral("Enter %1 to %2.").arg(lo, 0, 'f', 2).arg(hi, 0, 'f', 2);
    ASSERT_EQ(field.text(), "1.20");
    const int writesBefore = field.writes();

    for (const char* refused : {"-7", "99", "1e999", "-inf", "nan"}) {
        field.type(QString::fromUtf8(refused));
        field.pressReturn();
        EXPECT_EQ(field.message(), rangeMessage) << refused;
        EXPECT_NEAR(field.stored(), 1.2, 1e-6) << refused;
        EXPECT_EQ(field.text(), QString::fromUtf8(refused)) << refused << ": kept to be mended";
        EXPECT_TRUE(field.pressEscape()) << refused;
        EXPECT_EQ(field.text(), "1.20") << refused << ": Escape puts back the stored value";
        EXPECT_EQ(field.message(), "") << refused;
    }
    for (const char* refused : {"abc", "1,5", ""}) {
        field.type(QString::fromUtf8(refused));
        field.pressReturn();
        EXPECT_EQ(field.message(), "Enter a valid number.") << refused;
        EXPECT_EQ(field.text(), QString::fromUtf8(refused)) << refused;
        EXPECT_TRUE(field.pressEscape());
        EXPECT_EQ(field.text(), "1.20");
    }
    EXPECT_EQ(field.writes(), writesBefore) << "nothing refused was written";
    EXPECT_FALSE(field.pressEscape()) << "nothing left to put back: the key goes on";

    // Typed but not committed: Escape drops it too.
    field.type(QStringLiteral("2.5"));
    EXPECT_TRUE(field.pressEscape());
    EXPECT_NEAR(field.stored(), 1.2, 1e-6);
    EXPECT_EQ(field.text(), "1.20");

    field.type(QStringLiteral("2.5"));
    field.pressReturn();
    EXPECT_EQ(field.message(), "");
    EXPECT_NEAR(field.stored(), 2.5, 1e-6);
    EXPECT_EQ(field.text(), "2.50");
    // After a refusal, a good number takes the message away.
    field.type(QStringLiteral("-7"));
    field.pressReturn();
    field.type(QStringLiteral("0"));
    field.pressReturn();
    EXPECT_EQ(field.message(), "");
    EXPECT_NEAR(field.stored(), 0, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Kinds, NumberFields, ::testing::ValuesIn(kinds),
                         [](const ::testing::TestParamInfo<Kind>& param) {
                             std::string name = param.param.name;
                             std::erase(name, ' ');
                             return name;
                         });

} // namespace
