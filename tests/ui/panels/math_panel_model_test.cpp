// The math panel's rules over a real settings store and main-window state:
// which coefficient rows each curve shows, a picked preset resetting the
// whole record, the "Custom" chip keeping the numbers and filling blank
// expressions, and "Apply Function" storing only what the curve expression
// compiler accepts, with its message word for word otherwise.

#include "ui/main/MainWindowFixture.h"

#include "ui/panels/MathPanelModel.h"
#include "ui/panels/ThemePanelModel.h"

#include <QSignalSpy>

namespace halcyonite::ui {
namespace {

// Each test stores a record, acts through the curve model, then reads back the settings record,
// the drafts and the error. The drafts and the error sit in the main-window state's panel editing
// object, so a test can plant them there and see them through the curve model. A spy on
// snapshotRebuilt stands for the number of writes to the store, and it is created after the
// preparing writes so that it counts the tested action alone. The grid tests read ThemePanelModel
// over the same store.
class MathPanel : public test::MainWindowFixture {
protected:
    void SetUp() override
    {
        // The base fixture provides settings and state, so its SetUp has to run before either is
        // dereferenced below.
        MainWindowFixture::SetUp();
        settings->setTheme(Theme::math);
        curve.setStore(settings.get());
        curve.setEditingState(&state->panelEditing());
    }

    // A record whose numbers differ from every preset's defaults.
    void setTunedMath(MathFunctionPreset preset, QString x = {}, QString y = {})
    {
        MathParameters m;
        m.preset = preset;
        m.a = 7.5f;
        m.b = 9.25f;
        m.c = 3.5f;
        m.d = 11.0f;
        m.e = 6.0f;
        m.scale = 1.5f;
        m.thickness = 0.6f;
        m.contrast = 2.5f;
        m.flowSpeed = 3.0f;
        m.rotation = -2.0f;
        // The switch follows the preset here, so a built-in preset starts with it off; a test that
        // needs the two to disagree has to set it afterwards.
        m.useCustomFunction = preset == MathFunctionPreset::custom;
        m.customXExpression = std::move(x);
        m.customYExpression = std::move(y);
        settings->setMath(m);
    }

    // Everything but the custom curve's three fields and the preset.
    static auto numbers(const MathParameters& m)
    {
        // The tuple holds copies, so a value taken before an action stays put while the store
        // changes and can be compared with the record afterwards.
        return std::tuple{m.a, m.b, m.c, m.d, m.e, m.scale, m.thickness, m.contrast, m.flowSpeed, m.rotation};
    }

    MathPanelModel curve;
};

// Labels come back in row order, so comparing the list checks the order of the rows as well as
// their presence.
QStringList gridLabels(ThemePanelModel& model)
{
    QStringList labels;
    for (int r = 0; r < model.rowCount(); ++r)
        labels << model.data(model.index(r), ThemePanelModel::LabelRole).toString();
    return labels;
}

TEST_F(MathPanel, EachCurveShowsTheCoefficientsItUses)
{
    // These rows follow the coefficients for each curve, so supernova, for example, is expected to
    // show a, c and then these five: seven rows.
    const QStringList always{"Scale", "Thickness", "Contrast", "Flow Speed", "Rotation"};
    const struct {
        MathFunctionPreset preset;
        QStringList coefficients;
    } cases[] = {
        {MathFunctionPreset::sineCosine, {"a", "b", "c", "d"}},
        {MathFunctionPreset::hypotrochoid, {"a", "b", "c"}},
        {MathFunctionPreset::supernova, {"a", "c"}},
        {MathFunctionPreset::rose, {"a", "c"}},
        {MathFunctionPreset::lissajous, {"a", "b", "c", "d", "e"}},
        {MathFunctionPreset::custom, {"a", "b", "c", "d", "e"}},
    };
    // One grid serves all the cases, so each step changes the rows of a live model: from rose to
    // lissajous it has to gain b, d and e in their places.
    ThemePanelModel grid;
    grid.setTable(QStringLiteral("math"));
    grid.setStore(settings.get());
    // The spy starts after the table and the store are set, so a reset caused by that setup is not
    // counted.
    QSignalSpy resets(&grid, &QAbstractItemModel::modelReset);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(rawValue(c.preset)));
        setTunedMath(c.preset);
        EXPECT_EQ(gridLabels(grid), c.coefficients + always);
        EXPECT_EQ(grid.columns(), 3);
    }
    EXPECT_EQ(resets.count(), 0) << "rows come and go without rebuilding the grid";
}

TEST_F(MathPanel, RotationTakesTwoDecimalsNotPi)
{
    ThemePanelModel grid;
    grid.setTable(QStringLiteral("math"));
    grid.setStore(settings.get());
    // The row is looked up by label because its position depends on how many coefficients the
    // current curve shows. indexOf gives -1 for a missing label, which the assertion below stops
    // before it is used as a row.
    const int at = int(gridLabels(grid).indexOf("Rotation"));
    ASSERT_GE(at, 0);
    // The comparison is exact: a bound kept as a float would widen to about 3.1400001 and fail, as
    // would one taken from pi.
    EXPECT_EQ(grid.data(grid.index(at), ThemePanelModel::FromRole).toDouble(), -3.14);
    EXPECT_EQ(grid.data(grid.index(at), ThemePanelModel::ToRole).toDouble(), 3.14);
}

TEST_F(MathPanel, APickedPresetReplacesTheWholeRecordEvenTheSameOne)
{
    // Each pass starts from a tuned sineCosine record, so lissajous is a change of preset and
    // sineCosine is a second pick of the one already chosen.
    for (MathFunctionPreset preset : {MathFunctionPreset::lissajous, MathFunctionPreset::sineCosine}) {
        SCOPED_TRACE(std::string(rawValue(preset)));
        setTunedMath(MathFunctionPreset::sineCosine, "t", "t");
        MathParameters tuned = settings->math();
        // setTunedMath leaves the switch off for sineCosine; turning it on makes the later check
        // prove that the pick clears it.
        tuned.useCustomFunction = true;
        settings->setMath(tuned);
        // The error and the draft are planted after both setMath calls, so whatever those do to
        // the editing state cannot affect the result.
        state->panelEditing().setMathCustomError(QStringLiteral("Mismatched parentheses"));
        state->panelEditing().setMathCustomXDraft(QStringLiteral("typed"));
        QSignalSpy hooks(settings.get(), &SettingsStore::snapshotRebuilt);

        // fromLatin1 receives only a pointer and reads up to a null character, so this relies on
        // rawValue's text being null-terminated.
        curve.pickPreset(QString::fromLatin1(rawValue(preset).data()));

        EXPECT_EQ(settings->math(), mathPresetDefaults(preset));
        EXPECT_FALSE(settings->math().useCustomFunction);
        EXPECT_TRUE(settings->math().customXExpression.isEmpty());
        EXPECT_EQ(hooks.count(), 1);
        EXPECT_EQ(curve.error(), QString());
        // A new preset reloads the drafts (emptied with the record); the
        // preset already chosen leaves them.
        EXPECT_EQ(curve.xDraft(), preset == MathFunctionPreset::sineCosine ? "typed" : "");
    }
    // The loop ends on sineCosine, so finding it still there shows that neither name was taken.
    // The custom preset is entered through selectCustom instead.
    curve.pickPreset(QStringLiteral("custom"));
    curve.pickPreset(QStringLiteral("spiral"));
    EXPECT_EQ(settings->math().preset, MathFunctionPreset::sineCosine) << "the picker offers neither";
}

TEST_F(MathPanel, CustomKeepsTheNumbersAndFillsOnlyBlankExpressions)
{
    // Each expression is judged on its own: in the second case the blank x gets the default while
    // y keeps sin(t). Surrounding spaces matter only for deciding what is blank; they are not
    // trimmed from a stored expression.
    const struct {
        const char* name;
        QString storedX, storedY;
        QString x, y;
    } cases[] = {
        {"none stored", {}, {}, "0.72 * sin(3.0 * t)", "0.52 * cos(5.0 * t)"},
        {"blank counts as none", " \n\t ", "sin(t)", "0.72 * sin(3.0 * t)", "sin(t)"},
        {"spaces kept as stored", "  t * a ", "cos(t) ", "  t * a ", "cos(t) "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from rose means selectCustom has to change both the preset and the switch,
        // while the tuned coefficients must survive.
        setTunedMath(MathFunctionPreset::rose, c.storedX, c.storedY);
        const auto before = numbers(settings->math());
        state->panelEditing().setMathCustomError(QStringLiteral("Invalid number '1.2.3'"));
        QSignalSpy hooks(settings.get(), &SettingsStore::snapshotRebuilt);

        curve.selectCustom();

        const MathParameters& m = settings->math();
        EXPECT_EQ(m.preset, MathFunctionPreset::custom);
        EXPECT_TRUE(m.useCustomFunction);
        EXPECT_EQ(m.customXExpression, c.x);
        EXPECT_EQ(m.customYExpression, c.y);
        EXPECT_EQ(numbers(m), before);
        EXPECT_EQ(hooks.count(), 1);
        EXPECT_EQ(curve.xDraft(), c.x);
        EXPECT_EQ(curve.yDraft(), c.y);
        EXPECT_EQ(curve.error(), QString());
        EXPECT_TRUE(curve.isCustom());
        // The selection falls back to sineCosine even though the curve before was rose; the
        // earlier preset is not remembered.
        EXPECT_EQ(curve.pickerSelection(), "sineCosine") << "the picker lists only the built-in curves";
    }
}

TEST_F(MathPanel, CustomAgainDropsUnappliedEdits)
{
    // The record is custom already, so the preset does not change, yet selectCustom still reloads
    // the drafts from the record. pickPreset differs: picking the current preset again leaves the
    // drafts alone.
    setTunedMath(MathFunctionPreset::custom, "sin(t)", "cos(t)");
    curve.setXDraft(QStringLiteral("sin(2*t"));
    state->panelEditing().setMathCustomError(QStringLiteral("Mismatched parentheses"));
    curve.selectCustom();
    EXPECT_EQ(curve.xDraft(), "sin(t)");
    EXPECT_EQ(curve.error(), QString());
}

TEST_F(MathPanel, ABuiltInPresetInBetweenBringsBackTheDefaultExpressions)
{
    setTunedMath(MathFunctionPreset::custom, "sin(t)", "cos(t)");
    // The pick replaces the whole record and so empties both expressions; selectCustom then finds
    // them blank and fills in the defaults, and sin(t) and cos(t) are gone.
    curve.pickPreset(QStringLiteral("hypotrochoid"));
    curve.selectCustom();
    EXPECT_EQ(curve.xDraft(), "0.72 * sin(3.0 * t)");
    EXPECT_EQ(curve.yDraft(), "0.52 * cos(5.0 * t)");
}

TEST_F(MathPanel, ApplyStoresOnlyWhatTheCompilerAccepts)
{
    const QString required = QStringLiteral("Both x(t) and y(t) are required.");
    // The cases fix the order of the checks: both fields must be non-blank first, then x is
    // compiled, then y. With 1.2.3 and (t only the x message appears; once x is 1.2, the y message
    // takes its place.
    const struct {
        const char* name;
        QString x, y;
        QString error; // empty: applied
        QString storedX, storedY;
    } cases[] = {
        {"y empty", "0.5 * t", "", required},
        {"y only blanks", "0.5 * t", " \n ", required},
        {"x empty", "", "t", required},
        {"both invalid: x first", "1.2.3", "(t", "Invalid number '1.2.3'"},
        {"x corrected: then y", "1.2", "(t", "Mismatched parentheses"},
        {"a character the grammar lacks", "t $ 2", "t", "Unsupported character '$'"},
        {"a closing parenthesis too many", "t", "t)", "Mismatched parentheses"},
        {"trimmed, case and inner spaces kept", "  SIN(3 * T) ", "\tcos( t )\n", {}, "SIN(3 * T)", "cos( t )"},
        {"an unknown name compiles", "sinn(t)", "wobble", {}, "sinn(t)", "wobble"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every pass starts from a valid stored pair, so a refused case has something to leave
        // untouched and an accepted one has something to replace.
        setTunedMath(MathFunctionPreset::custom, "t", "t");
        const MathParameters before = settings->math();
        curve.setXDraft(c.x);
        curve.setYDraft(c.y);
        QSignalSpy hooks(settings.get(), &SettingsStore::snapshotRebuilt);

        curve.apply();

        EXPECT_EQ(curve.error(), c.error);
        // Trimming applies to the stored copy only: the x draft keeps its outer spaces while the
        // record gets SIN(3 * T).
        EXPECT_EQ(curve.xDraft(), c.x) << "the field keeps what was typed";
        EXPECT_EQ(curve.yDraft(), c.y);
        if (!c.error.isEmpty()) {
            EXPECT_EQ(settings->math(), before);
            EXPECT_EQ(hooks.count(), 0);
            // Refused cases stop here, as their storedX and storedY are left empty and the record
            // still holds t.
            continue;
        }
        EXPECT_EQ(hooks.count(), 1);
        EXPECT_EQ(settings->math().customXExpression, c.storedX);
        EXPECT_EQ(settings->math().customYExpression, c.storedY);
        EXPECT_EQ(settings->math().preset, MathFunctionPreset::custom);
        EXPECT_TRUE(settings->math().useCustomFunction);
        EXPECT_EQ(numbers(settings->math()), numbers(before));
    }
}

TEST_F(MathPanel, ApplyingTwiceWritesTwiceAndClearsTheError)
{
    setTunedMath(MathFunctionPreset::custom, "t", "t");
    curve.setXDraft(QStringLiteral("sin(t)"));
    curve.setYDraft(QStringLiteral("(t"));
    curve.apply();
    ASSERT_EQ(curve.error(), "Mismatched parentheses");
    curve.setYDraft(QStringLiteral("cos(t)"));
    // Created after the refused apply, so the two counted writes are the two accepted ones. The
    // second stores an identical record and still rebuilds the snapshot.
    QSignalSpy hooks(settings.get(), &SettingsStore::snapshotRebuilt);
    curve.apply();
    const MathParameters once = settings->math();
    curve.apply();
    EXPECT_EQ(hooks.count(), 2);
    EXPECT_EQ(settings->math(), once);
    EXPECT_EQ(curve.error(), QString());
    EXPECT_EQ(settings->latestSnapshot()->math.customYExpression, "cos(t)") << "the next frame draws it";
}

// The card follows the preset alone: a built-in preset with the custom
// switch left on still shows its formula.
TEST_F(MathPanel, TheFormulaCardFollowsThePresetAlone)
{
    const struct {
        MathFunctionPreset preset;
        const char* latex;
    } cases[] = {
        {MathFunctionPreset::sineCosine, R"(y = a\sin(bx + \phi) + c\cos(dx - \phi))"},
        {MathFunctionPreset::hypotrochoid,
         R"(x=(R-r)\cos t + d\cos\left(\frac{R-r}{r}t\right),\; y=(R-r)\sin t - d\sin\left(\frac{R-r}{r}t\right))"},
        {MathFunctionPreset::supernova, R"(r=\sqrt{\theta}\cdot\sin(10\theta))"},
        {MathFunctionPreset::rose, R"(r=\sin\left(2a\theta\right))"},
        {MathFunctionPreset::lissajous, R"(x=\sin(at+\delta),\; y=\sin(bt))"},
    };
    for (const auto& c : cases) {
        MathParameters m = mathPresetDefaults(c.preset);
        // The preset defaults have the switch off; forcing it on makes the two disagree, so a
        // model that looked at the switch would report custom and fail.
        m.useCustomFunction = true;
        settings->setMath(m);
        EXPECT_FALSE(curve.isCustom());
        EXPECT_EQ(curve.formula(), QString::fromLatin1(c.latex));
        EXPECT_EQ(curve.pickerSelection(), QString::fromLatin1(rawValue(c.preset).data()));
    }
}

} // namespace
} // namespace halcyonite::ui
