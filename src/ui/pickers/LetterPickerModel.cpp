/*
 * Holds a text and a case flag, and derives the picker's shown letter, cells and other-case text
 * from them on each read. Both setters emit the one changed() signal, and only on a real change,
 * so everything derived is re-read together.
 */
#include "ui/pickers/LetterPickerModel.h"

#include <QTextBoundaryFinder>

namespace halcyonite::ui {

void LetterPickerModel::setLetter(const QString& letter)
{
    if (letter == letter_)
        return;
    letter_ = letter;
    emit changed();
}

void LetterPickerModel::setUppercase(bool uppercase)
{
    if (uppercase == uppercase_)
        return;
    uppercase_ = uppercase;
    emit changed();
}

QString LetterPickerModel::shownLetter() const
{
    const QString trimmed = letter_.trimmed();
    if (trimmed.isEmpty())
        return uppercase_ ? QStringLiteral("A") : QStringLiteral("a");
    // One user-perceived character, so a letter with a combining mark or a
    // surrogate pair is not cut in half.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, trimmed);
    const qsizetype end = finder.toNextBoundary();
    return trimmed.left(end > 0 ? end : 1);
}

QStringList LetterPickerModel::letters() const
{
    QStringList cells;
    // With uppercase set, 'c' becomes 2 + 'A', which is 'C'.
    for (char c = 'a'; c <= 'z'; ++c)
        cells << QString(QChar(uppercase_ ? c - 'a' + 'A' : c));
    return cells;
}

QString LetterPickerModel::letterInOtherCase() const
{
    // Reads the flag as it stands before the switch: while uppercase_ is true, "Ab" gives "ab".
    return uppercase_ ? letter_.toLower() : letter_.toUpper();
}

} // namespace halcyonite::ui
