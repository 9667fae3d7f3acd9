/*
 * Keeps a number and its editable text in step. Refills and typing both go through setInputText,
 * which records whether the text came from the user; leaving the field uses that flag to choose
 * between committing and refilling. Committing reads the text against the bounds, then either
 * stores and announces the number or leaves the text with a message. While focused, a new value or
 * format changes the stored state but not the text.
 */
#include "ui/controls/InlineNumericFieldModel.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

#include "ui/controls/ModelProperty.h"
#include "ui/controls/TypedNumber.h"

namespace halcyonite::ui {

namespace {

// What a reader counts as characters.
qsizetype graphemes(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    // toNextBoundary returns -1 past the end, so empty text counts 0.
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

} // namespace

InlineNumericFieldModel::InlineNumericFieldModel(QObject* parent) : QObject(parent) {}

void InlineNumericFieldModel::setValue(double value)
{
    // A write notifies even when the value is the same, as every published
    // value here does.
    value_ = value;
    emit valueChanged();
    if (!focused_)
        resetText();
}

void InlineNumericFieldModel::setMinimum(double minimum)
{
    if (minimum == minimum_)
        return;
    // The stored value is not clamped to the new bound; bounds count only at commit and for the
    // width.
    minimum_ = minimum;
    emit rangeChanged();
    emit fieldWidthChanged();
}

void InlineNumericFieldModel::setMaximum(double maximum)
{
    if (maximum == maximum_)
        return;
    maximum_ = maximum;
    emit rangeChanged();
    emit fieldWidthChanged();
}

void InlineNumericFieldModel::setFormat(const QString& format)
{
    if (format == format_)
        return;
    format_ = format;
    parsed_ = FloatFormat::parse(format);
    emit formatChanged();
    emit fieldWidthChanged();
    if (!focused_)
        resetText();
}

void InlineNumericFieldModel::setFocused(bool focused)
{
    if (focused == focused_)
        return;
    focused_ = focused;
    emit focusedChanged();
    if (focused)
        return;
    // A successful Return has already cleared edited_, so leaving afterwards does not commit
    // twice.
    if (edited_)
        commit();
    else
        resetText();
}

double InlineNumericFieldModel::fieldWidth() const
{
    return fieldWidthFor(minimum_, maximum_, format_);
}

double InlineNumericFieldModel::fieldWidthFor(double minimum, double maximum, const QString& format)
{
    const FloatFormat f = FloatFormat::parse(format);
    const qsizetype characters = std::max(graphemes(f.format(minimum)), graphemes(f.format(maximum)));
    // Bounds 0 and 1 in "%.2f" take 4 characters, 28 points, so 36 wins; -100 in "%.1f" takes 6
    // and gives 42.
    return std::max(36.0, 7.0 * double(characters));
}

void InlineNumericFieldModel::setInputText(const QString& text, bool edited)
{
    // Set before the equality check, since text equal to what is shown must still update the flag.
    edited_ = edited;
    if (text == inputText_)
        return;
    inputText_ = text;
    emit inputTextChanged();
}

void InlineNumericFieldModel::editInput(const QString& text)
{
    setInputText(text, true);
}

void InlineNumericFieldModel::resetText()
{
    setInputText(parsed_.format(value_), false);
}

void InlineNumericFieldModel::commit()
{
    const TypedNumber typed = TypedNumber::read(inputText_, minimum_, maximum_);
    setValidationMessage(typed.refusal);
    if (!typed.value)
        return;
    value_ = *typed.value;
    emit valueChanged();
    emit committed(value_);
    // Formats value_, not the typed number, so a value set by a handler of the signals above is
    // the one shown.
    setInputText(parsed_.format(value_), false);
}

bool InlineNumericFieldModel::revert()
{
    const QString shown = inputText_;
    const bool hadMessage = !validationMessage_.isEmpty();
    setValidationMessage(QString());
    resetText();
    // False only when no message stood and the refill left the text as it was.
    return hadMessage || inputText_ != shown;
}

void InlineNumericFieldModel::setValidationMessage(const QString& message)
{
    updateProperty(this, validationMessage_, message, &InlineNumericFieldModel::validationMessageChanged);
}

} // namespace halcyonite::ui
