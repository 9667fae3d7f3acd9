/*
 * Moves the curve settings between two places: the math record in the store, and three window
 * cells with the editor's drafts and its error line. The class holds no copy of either, and a
 * change in any of them is announced by the same signal. `pickPreset` and `selectCustom` write the
 * record first and the cells after it; `apply` goes the other way, from the drafts to the record.
 */
#include "ui/panels/MathPanelModel.h"

#include "settings/EnumTable.h"
#include "settings/MathParameters.h"
#include "settings/SettingsStore.h"
#include "themes/MathExpressionCompiler.h"
#include "themes/MathExpressionError.h"
#include "ui/pickers/MathPresetTexts.h"

#include <optional>

namespace halcyonite::ui {

namespace {

constexpr const char* xCell = "mathCustomXDraft";
constexpr const char* yCell = "mathCustomYDraft";
constexpr const char* errorCell = "mathCustomError";

QString raw(MathFunctionPreset preset)
{
    const std::string_view text = rawValue(preset);
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// The compiler's complaint about `text`, or none.
std::optional<QString> refusal(const QString& text)
{
    // Compiled only to see whether it throws. Other kinds of exception are not caught here and
    // pass on to the caller.
    try {
        (void)MathExpressionCompiler::compile(text);
    } catch (const MathExpressionError& error) {
        return error.description();
    }
    return std::nullopt;
}

} // namespace

MathPanelModel::MathPanelModel(QObject* parent) : WindowPanelModel(parent) {}

void MathPanelModel::followStore(SettingsStore& store)
{
    follow(&store, &SettingsStore::mathChanged);
    followWindow(xCell);
    followWindow(yCell);
    followWindow(errorCell);
}

QString MathPanelModel::preset() const
{
    return settings() ? raw(settings()->math().preset) : raw(MathFunctionPreset::sineCosine);
}

bool MathPanelModel::isCustom() const
{
    return settings() && settings()->math().preset == MathFunctionPreset::custom;
}

QString MathPanelModel::pickerSelection() const
{
    return isCustom() ? raw(MathFunctionPreset::sineCosine) : preset();
}

QString MathPanelModel::formula() const
{
    return mathPresetTexts(settings() ? settings()->math().preset : MathFunctionPreset::sineCosine).latex;
}

QString MathPanelModel::xDraft() const
{
    return windowValue(xCell, QString()).toString();
}

void MathPanelModel::setXDraft(const QString& text)
{
    setWindowValue(xCell, text);
}

QString MathPanelModel::yDraft() const
{
    return windowValue(yCell, QString()).toString();
}

void MathPanelModel::setYDraft(const QString& text)
{
    setWindowValue(yCell, text);
}

QString MathPanelModel::error() const
{
    return windowValue(errorCell, QString()).toString();
}

void MathPanelModel::pickPreset(const QString& rawText)
{
    // "custom" is turned away because the defaults written below would wipe the stored
    // expressions; `selectCustom` is the way to it.
    const auto picked = parseEnum<MathFunctionPreset>(rawText.toStdString());
    if (!settings() || !picked || *picked == MathFunctionPreset::custom)
        return;
    // The whole record, even for the preset already chosen: a pick is a reset.
    settings()->setMath(mathPresetDefaults(*picked));
    setWindowValue(errorCell, QString());
}

void MathPanelModel::selectCustom()
{
    if (!settings())
        return;
    MathParameters math = settings()->math();
    // A blank expression counts as none; a stored one is kept as it is,
    // spaces and all.
    if (math.customXExpression.trimmed().isEmpty())
        math.customXExpression = QString::fromLatin1(defaultXExpression);
    if (math.customYExpression.trimmed().isEmpty())
        math.customYExpression = QString::fromLatin1(defaultYExpression);
    // Both go out in one write, so no listener sees the custom preset with its curve still off.
    math.preset = MathFunctionPreset::custom;
    math.useCustomFunction = true;
    settings()->setMath(math);
    // Must follow the write: the drafts are loaded from the record, and would otherwise miss the
    // defaults just filled in.
    syncDrafts();
}

void MathPanelModel::apply()
{
    if (!settings())
        return;
    // The drafts themselves stay untrimmed: " sin(t) " is stored as "sin(t)" while its cell keeps
    // the spaces.
    const QString x = xDraft().trimmed();
    const QString y = yDraft().trimmed();
    if (x.isEmpty() || y.isEmpty()) {
        setWindowValue(errorCell, QString::fromLatin1(bothRequired));
        return;
    }
    // Both texts have to pass before the record is touched, so a good x is never stored beside a
    // refused y.
    for (const QString& text : {x, y}) {
        if (const auto message = refusal(text)) {
            setWindowValue(errorCell, *message);
            return;
        }
    }
    MathParameters math = settings()->math();
    math.useCustomFunction = true;
    math.customXExpression = x;
    math.customYExpression = y;
    settings()->setMath(math);
    setWindowValue(errorCell, QString());
}

void MathPanelModel::syncDrafts()
{
    // The lookup wants the full signature with its parentheses, the call below only the bare name.
    // Looking first avoids Qt's warning about a missing method.
    if (QObject* window = editingState();
        window && window->metaObject()->indexOfMethod("syncMathExpressionDrafts()") >= 0) {
        QMetaObject::invokeMethod(window, "syncMathExpressionDrafts");
        return;
    }
    // Without the window's rule (a panel shown on its own): the same steps.
    if (!settings())
        return;
    setXDraft(settings()->math().customXExpression);
    setYDraft(settings()->math().customYExpression);
    setWindowValue(errorCell, QString());
}

} // namespace halcyonite::ui
